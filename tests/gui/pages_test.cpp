// The pages that the window builds after its first paint, or when something first needs them:
// whichever route first brings a page to the front, the page shows exactly the state's values,
// and a screen reader finds the same tree in it as in a page built with the window.
//
// Each window here is shown but never given the event loop before the route is taken, so that
// the pages it does not show stay unbuilt until the route reaches them.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "WindowFixture.h"
#include "gui/Look.h"

using namespace tarvelo;
using tarvelo::gui::test::WindowFixture;

namespace {

QWidget* Sheet(QTabWidget& pages, int page) {
  return pages.findChild<QWidget*>(oracle::kPages[page].sheet);
}

bool Built(QTabWidget& pages, int page) {
  return !Sheet(pages, page)->findChildren<QWidget*>().isEmpty();
}

// Values unlike the start's for the controls of every page: the last text of each list (or
// a text of its own), every mark turned over, another button of each radio group, the
// quantizer box in place of the rate box. Nothing the window shows can then pass for a value
// it showed before the state was written.
void WriteUnlikeTheStart(TCalcState& s) {
  for (TComboBox* box : s.Controls<TComboBox>())
    box->Text = box->Items().empty() ? std::string("77") : box->Items().back();
  for (TEdit* box : s.Controls<TEdit>()) box->Text = std::string(box->Name) + " text";
  for (TCheckBox* box : s.Controls<TCheckBox>()) box->Checked = !box->Checked();
  for (TRadioButton* button : s.Controls<TRadioButton>())
    if (!button->Checked()) button->Checked = true;  // the last of each group ends marked
  s.CmbBxVariable.Enabled = false;
  s.CmbQuantizerRate.Visible = true;
  s.CmbQuantizerRate.Left = 24;
  s.EdtVidRate.Visible = false;
  s.LabVidRate.Caption = "Quantizer:";
}

// What a screen reader finds of the window: each object it is shown (not invisible), with its
// role, name, value, place and the objects inside it, depth first.
void Tree(QAccessibleInterface* object, int depth, QStringList& lines) {
  if (!object || object->state().invisible) return;
  lines << QString("%1%2 '%3' '%4' %5,%6 %7x%8")
               .arg(QString(depth * 2, ' '))
               .arg(int(object->role()))
               .arg(object->text(QAccessible::Name), object->text(QAccessible::Value))
               .arg(object->rect().x())
               .arg(object->rect().y())
               .arg(object->rect().width())
               .arg(object->rect().height());
  for (int i = 0; i < object->childCount(); ++i) Tree(object->child(i), depth + 1, lines);
}

QStringList Tree(QWidget& window) {
  QStringList lines;
  Tree(QAccessible::queryAccessibleInterface(&window), 0, lines);
  return lines;
}

}  // namespace

class PagesTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open(false)); }
  void cleanup() { Close(); }

  // The routes by which a page comes to the front, each from the start of a new window.
  void EveryRouteShowsTheStatesValues_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("page");
    QTest::newRow("a click on the Audio tab") << "click" << 1;
    QTest::newRow("a click on the Video tab") << "click" << 2;
    QTest::newRow("Ctrl+Tab") << "ctrl+tab" << 1;
    QTest::newRow("Alt+V") << "alt" << 2;
    QTest::newRow("A on a button") << "letter" << 1;
    QTest::newRow("a failed check on the movie type") << "check" << 2;
    QTest::newRow("Help, About") << "about" << 3;
    QTest::newRow("a control looked up, its tab clicked later") << "lookup" << 1;
    QTest::newRow("a file opened, the Video tab clicked") << "file" << 2;
  }
  void EveryRouteShowsTheStatesValues() {
    QFETCH(QString, route);
    QFETCH(int, page);
    QTabWidget& pages = *Pages();
    for (int other = 1; other < TCalcState::kPageCount; ++other)
      QVERIFY2(!Built(pages, other), "a page other than the one in front was built too soon");

    if (route == "file") {
      const std::string file = folder->filePath("unlike.Tvl").toStdString();
      {
        gui::MainWindow writer;
        WriteUnlikeTheStart(writer.Form().State());
        writer.Form().State().CmBxMovieType.Text = "Action";
        writer.SetSeams({RecordBoxes(), [&](bool) { return std::optional(file); }});
        writer.findChild<QAction*>("SaveAs1")->trigger();
      }
      QVERIFY(QFile::exists(QString::fromStdString(file)));
      window->OpenFromCommandLine(file);
      QCOMPARE(S().CmBxSource.Text(), lists::Sources.back());  // the file's values are the state's
    } else {
      WriteUnlikeTheStart(S());
    }
    QVERIFY(!Built(pages, page));

    QApplication::setActiveWindow(window.get());
    if (route == "click" || route == "file") {
      QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(page).center());
    } else if (route == "ctrl+tab") {
      QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier);
    } else if (route == "alt") {
      Get<QWidget>("BtnDefault")->setFocus();
      Key(Qt::Key_V, Qt::AltModifier);
    } else if (route == "letter") {
      Get<QWidget>("BtnDefault")->setFocus();
      Key(Qt::Key_A);
    } else if (route == "check") {
      S().CmBxMovieType.Text = "";
      Get<QPushButton>("Button1")->click();
      QCOMPARE(shown.size(), 1);  // the check's message
      QCOMPARE(FocusName(), QString("CmBxMovieType"));
    } else if (route == "about") {
      window->findChild<QAction*>("About1")->trigger();
    } else if (route == "lookup") {
      QVERIFY(window->Control("Rad110"));  // built now, while its page is hidden
      QVERIFY(Built(pages, page));
      S().Rad441.Checked = true;  // a write after the build reaches the page too
      QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(page).center());
    }

    QCOMPARE(PageInFront(), page);
    QCOMPARE(S().Pages.ActivePageIndex(), page);
    QWidget& sheet = *Sheet(pages, page);
    QVERIFY(sheet.isVisible());
    int compared = 0;
    const QStringList wrong = Mismatches(S(), sheet, compared);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    if (page == TCalcState::kAboutPage)  // no value of the state's: the About text
      QVERIFY(
          sheet.findChild<QPlainTextEdit*>("RichEdit1")->toPlainText().contains("Video Codecs"));
    else
      QVERIFY2(compared > 8, qPrintable(QString("only %1 values compared").arg(compared)));
    // Every control of the page is on show but those the state hides.
    for (QWidget* control : sheet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
  }

  // A page built while it is being shown and a page built while hidden, before the window was
  // shown at all (as every page once was), give a screen reader the same tree, in the same
  // state and with the same page in front.
  void APageBuiltLaterGivesTheSameTreeToScreenReaders_data() {
    QTest::addColumn<int>("page");
    for (int page = 0; page < TCalcState::kPageCount; ++page)
      QTest::newRow(oracle::kPages[page].sheet) << page;
  }
  void APageBuiltLaterGivesTheSameTreeToScreenReaders() {
    QFETCH(int, page);
    gui::MainWindow early;
    for (const char* control : {"CBoxAudio", "CBoxCodecV", "RichEdit1"})  // their pages built
      QVERIFY(early.Control(control));
    QVERIFY(!Built(*Pages(), 1) && Built(*early.findChild<QTabWidget*>("PageControl1"), 1));
    for (gui::MainWindow* w : {window.get(), &early}) {
      WriteUnlikeTheStart(w->Form().State());
      if (page == 3)
        w->findChild<QAction*>("About1")->trigger();
      else
        w->Form().UserChosePage(page);
    }
    early.move(window->pos());
    early.show();
    QCOMPARE(Tree(*window), Tree(early));
    QVERIFY(Tree(*window).size() > 20);
  }
};

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
