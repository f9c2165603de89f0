// What a screen reader is told: the outcome of Calculate by every route and the page brought to
// the front, said without the focus moving.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "Navy.h"
#include "WindowFixture.h"
#include "core/Choices.h"
#include "core/Layout.h"
#include "gui/Info.h"
#include "gui/Look.h"

namespace {

// What a reader says a control is: for a combo box, whose name is its value on this platform,
// the words of the labels it is labelled by; for any other, its name, or else those words.
QString SpokenName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  QStringList labels;
  for (const auto& [label, relation] : a->relations(QAccessible::Label))
    if (label->role() != QAccessible::Grouping) labels << label->text(QAccessible::Name);
  if (a->role() == QAccessible::ComboBox || a->text(QAccessible::Name).isEmpty())
    return labels.join(' ');
  return a->text(QAccessible::Name);
}

// The name of the group a reader gives a radio button: a named grouping above it.
QString GroupName(QWidget* w) {
  for (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)->parent(); a;
       a = a->parent())
    if (a->role() == QAccessible::Grouping && !a->text(QAccessible::Name).isEmpty())
      return a->text(QAccessible::Name);
  return {};
}

}  // namespace

class ReaderTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

  // What the window says once the present event is handled.
  QString Said() {
    QCoreApplication::processEvents();
    return window->Announced();
  }

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // On every page, in both encoder modes: each control that takes the focus has a name that says
  // what it is (not only its value), each radio button a named group, and the boxes drawn in
  // navy, whose setting has no effect, say so in their description.
  void everyInputHasANameAndEveryRadioAGroup_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("1-Pass") << QString(tarvelo::choices::kOnePass);
    QTest::newRow("quality-based") << "1-Pass Quality-based";
  }
  void everyInputHasANameAndEveryRadioAGroup() {
    QFETCH(QString, mode);
    TypeInto("CmbBxVariable", mode);  // as the user picks it: the mode's switch runs
    QCoreApplication::processEvents();
    QStringList faults;
    for (const tarvelo::layout::ControlRow& row : tarvelo::layout::MainWindowLayout()) {
      QWidget* w = window->Control(row.name);
      if (!w || w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || w->isHidden()) continue;
      // Boxes and pages are named by their captions and tabs, the page control by its tabs.
      if (qobject_cast<QGroupBox*>(w) || qobject_cast<QTabWidget*>(w) ||
          w->objectName().startsWith("TabSheet"))
        continue;
      const QString spoken = SpokenName(w);
      const QString value = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value);
      if (spoken.trimmed().isEmpty() || (!value.isEmpty() && spoken == value))
        faults << QString("%1 is read as '%2'").arg(row.name, spoken);
      if (qobject_cast<QRadioButton*>(w) && GroupName(w).isEmpty())
        faults << QString("%1 is in no named group").arg(row.name);
    }
    for (const char* name : tarvelo::oracle::kNavyControls)
      if (!QAccessible::queryAccessibleInterface(window->Control(name))
               ->text(QAccessible::Description)
               .contains("no effect"))
        faults << QString("%1 does not say that it has no effect").arg(name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    // The Quantizer box, in place of the video rate in the quality-based mode, takes its label.
    QCOMPARE(SpokenName(window->Control(mode == "1-Pass" ? "EdtVidRate" : "CmbQuantizerRate")),
             mode == "1-Pass" ? QString("Video Rate:") : QString("Quantizer"));
  }

  // A sample-rate button, now inside its group's frame for readers, still shows no hint; the
  // frame outside its buttons shows the frame's.
  void aRadioButtonInAFrameShowsNoHintOfTheFrame() {
    ClickTabQuietly(1);
    QCOMPARE(HintAt(Get("Rad448"), QPoint(5, 5)), QString());
    QCOMPARE(HintAt(Get("RadioGroup2"), QPoint(3, 150)),
             QString("Can make huge Diff. with file size"));
  }

  // The movie types' help without a mouse: F1 (here from the movie type box) or Help, Movie
  // Types opens it as a named dialog, read-only from its first line; Escape closes it.
  void theMovieTypesHelpByKeyboard_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("F1") << false;
    QTest::newRow("Help, Movie Types") << true;
  }
  void theMovieTypesHelpByKeyboard() {
    QFETCH(bool, byMenu);
    ClickTabQuietly(2);
    Combo("CmBxMovieType")->setFocus();
    if (byMenu)
      window->findChild<QAction*>("MovieTypes1")->trigger();
    else
      Key(Qt::Key_F1);
    tarvelo::gui::InfoWindow* info = window->Info();
    QVERIFY(QTest::qWaitForWindowActive(info));
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(info);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QVERIFY(dialog->text(QAccessible::Name).contains("movie types"));
    auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
    QCOMPARE(QApplication::focusWidget(), memo);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->textCursor().position(), 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QTest::keyClick(memo, Qt::Key_Down);  // the arrows read it line by line
    QCOMPARE(memo->textCursor().blockNumber(), 1);
    QTest::keyClick(memo, Qt::Key_Escape);
    QVERIFY(!info->isVisible());
  }

  // Help, About puts the keys in the About text, where the arrows read it line by line.
  void theAboutTextTakesTheKeys() {
    window->findChild<QAction*>("About1")->trigger();
    auto* about = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    QVERIFY(about && about->objectName() == "RichEdit1");
    QTest::keyClick(about, Qt::Key_Down);
    QTest::keyClick(about, Qt::Key_Down);
    QCOMPARE(about->textCursor().blockNumber(), 2);
  }

  // Ctrl+Tab with an empty video rate: the check's box is shown and its page stays in front, so
  // no page is told; once the rate is given, Ctrl+Tab tells the Audio page and the outcome.
  void aPageThatACheckTakesBackIsNotTold() {
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", "90");
    Combo("SoundRate")->setFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Said(), QString());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(PageInFront(), 0);
    TypeInto("EdtVidRate", "1500");
    Key(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY2(Said().startsWith("Audio page. Total Size = "), qPrintable(Said()));
  }

  void calculateIsHeardByEveryRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("the button") << "button";
    QTest::newRow("the Audio tab") << "tab";
  }
  void calculateIsHeardByEveryRoute() {
    QFETCH(QString, route);
    const QString results =
        "Total Size = 1114 Mb, Cd Size 1063 Mb. DivX MPEG-5.00 Pro = 1024 Mb, MPEG Layer-3 = 90 "
        "Mb.";
    FillExample();
    QCOMPARE(Said(), QString());
    if (route == "enter") {
      Key(Qt::Key_Return);
      QCOMPARE(Said(), results);
    } else if (route == "button") {
      QTest::mouseClick(Get<QWidget>("Button1"), Qt::LeftButton);
      QCOMPARE(Said(), results);
    } else {
      ClickTab("&Audio");
      QCOMPARE(Said(), "Audio page. " + results);
    }
  }
};

QTEST_MAIN(ReaderTest)
#include "reader_test.moc"
