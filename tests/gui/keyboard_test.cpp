// The page control under the keyboard, the mouse wheel and a screen reader, checked on generated
// sequences of keys against a small model of what a user expects: the tabs on offer and the page
// in front. The model is written from the window's tables, never from the window's code.

#include <QAccessible>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <map>
#include <variant>
#include <vector>

#include "Random.h"
#include "WindowFixture.h"
#include "gui/Info.h"
#include "gui/Look.h"

using tarvelo::gui::test::kNoRate;
using tarvelo::test::Random;

namespace {

const QStringList kCaptions = [] {
  QStringList captions;
  for (const tarvelo::oracle::Page& page : tarvelo::oracle::kPages) captions << page.caption;
  return captions;
}();

// What the user sees of the page control: which tabs are on offer and which page is in front.
struct PagesModel {
  bool about = false;
  int front = 0;

  std::vector<int> Offered() const {
    std::vector<int> pages;
    for (int page = 0; page < int(std::size(tarvelo::oracle::kPages)); ++page)
      if (tarvelo::oracle::kPages[page].about == about) pages.push_back(page);
    return pages;
  }
  QStringList Captions() const {
    QStringList captions;
    for (int page : Offered()) captions << kCaptions[page];
    return captions;
  }
  int Place() const {  // the front page's place among the offered tabs
    const auto offered = Offered();
    return int(std::find(offered.begin(), offered.end(), front) - offered.begin());
  }
  // The page a move by `by` tabs reaches, wrapping or not; -1 when there is none to move to.
  int Moved(int by, bool wrap) const {
    const auto offered = Offered();
    const int n = int(offered.size()), to = Place() + by;
    if (n < 2) return -1;
    if (wrap) return offered[(to + n) % n];
    return to >= 0 && to < n ? offered[to] : -1;
  }
};

}  // namespace

class KeyboardTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private:
  // A notch of the wheel over the middle of the tab row, delivered as the application delivers
  // the system's wheel events.
  void Wheel(bool up) {
    const QPoint at = Bar()->rect().center();
    QWheelEvent wheel(at, Bar()->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Bar(), &wheel);
  }
  // The names of the page tabs an accessibility client is shown. Like the bridge to the
  // system's accessibility bus, it passes over objects no longer valid: the tab row keeps
  // those of tabs that have left it.
  QStringList SpokenTabs() {
    QStringList names;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Bar());
    for (int i = 0; bar && i < bar->childCount(); ++i) {
      QAccessibleInterface* tab = bar->child(i);
      if (tab && tab->isValid() && tab->role() == QAccessible::PageTab)
        names << tab->text(QAccessible::Name);
    }
    return names;
  }
  QStringList SpokenCaptions(const PagesModel& model) {
    QStringList names;
    for (const QString& caption : model.Captions()) names << QString(caption).remove('&');
    return names;
  }

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // ---- Tabs on offer ------------------------------------------------------------------------

  // Ctrl+Tab, Ctrl+Shift+Tab, the arrows on the tab row, the wheel, clicks, access letters and
  // the two views in generated orders. Every move reaches an offered tab only and runs the
  // page-change reaction once, as a click on that tab does; nothing shows a withdrawn tab.
  // With the rates filled in, a reaction fills the results again; with them empty, it shows
  // its one message and brings the first page back.
  void keysAndTheWheelMoveAmongTheOfferedTabsOnly() {
    enum Step { CtrlTab, CtrlShiftTab, Left, Right, WheelUp, WheelDown, Click, Letter, About, Ok };
    const char* const firstOnPage[] = {"CBoxCodec", "CBoxAudio", "CBoxCodecV", "RichEdit1"};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Close();
      QVERIFY(Open());
      Random random(seed);
      const bool filled = random.OneIn(2);
      if (filled) FillExample();
      PagesModel model;
      for (int n = 0; n < 30; ++n) {
        const auto step = Step(random.Below(10));
        const QString where = QString("seed %1, step %2 (%3)").arg(seed).arg(n).arg(int(step));
        S().ProbableTotal.Text = "";
        shown.clear();
        int reached = -1;  // the page a user's move brings to the front; -1: no move
        switch (step) {
          case CtrlTab:
          case CtrlShiftTab: {
            // From the tab row or a control of the page; from a button below the pages the
            // keys reach no tab.
            const int from = int(random.Below(3));
            if (from == 0) Bar()->setFocus();
            if (from == 1) Get(firstOnPage[model.front])->setFocus();
            if (from == 2) Get("BtnDefault")->setFocus();
            Key(Qt::Key_Tab,
                step == CtrlTab ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            if (from < 2) reached = model.Moved(step == CtrlTab ? 1 : -1, true);
            break;
          }
          case Left:
          case Right:
            Bar()->setFocus();
            Key(step == Left ? Qt::Key_Left : Qt::Key_Right);
            reached = model.Moved(step == Left ? -1 : 1, false);
            break;
          case WheelUp:
          case WheelDown:
            Wheel(step == WheelUp);
            reached = model.Moved(step == WheelUp ? -1 : 1, false);
            break;
          case Click: {
            const int page = int(random.Below(4));
            ClickTab(kCaptions[page]);
            const auto offered = model.Offered();
            if (page != model.front && std::count(offered.begin(), offered.end(), page))
              reached = page;
            break;
          }
          case Letter: {
            const int page = int(random.Below(3));
            Get(random.OneIn(2) ? "BtnDefault" : firstOnPage[model.front])->setFocus();
            Key(Qt::Key(Qt::Key_C + (page == 0   ? 0
                                     : page == 1 ? Qt::Key_A - Qt::Key_C
                                                 : Qt::Key_V - Qt::Key_C)),
                Qt::AltModifier);
            if (!model.about) reached = page;  // also the page already in front
            break;
          }
          case About:
            window->findChild<QAction*>("About1")->trigger();
            model.about = true;
            model.front = 3;
            break;
          case Ok:
            if (!model.about) continue;
            QTest::mouseClick(Get("BitBtn1"), Qt::LeftButton);
            model.about = false;
            model.front = PageInFront();  // any of the three is right
            QVERIFY2(model.front >= 0 && model.front <= 2, qPrintable(where));
            break;
        }
        if (reached >= 0) model.front = filled ? reached : 0;

        QVERIFY2(PageInFront() == model.front, qPrintable(where));
        QCOMPARE(OfferedTabs(), model.Captions());
        QCOMPARE(SpokenTabs().join("/"), SpokenCaptions(model).join("/"));
        QCOMPARE(S().Pages.ActivePageIndex(), model.front);
        for (int page = 0; page < 4; ++page)
          QVERIFY2(Get(qPrintable(QString("TabSheet%1").arg(page + 1)))->isVisible() ==
                       (page == model.front),
                   qPrintable(where));
        if (filled)
          QVERIFY2((Edit("Edit11")->text() == "1114 Mb") == (reached >= 0), qPrintable(where));
        else
          QVERIFY2(shown == (reached >= 0 ? QStringList{kNoRate} : QStringList()),
                   qPrintable(where));
      }
    }
  }

  // The reproduction of the report: with valid rates, Alt+V, then Ctrl+Tab wraps to Calculate.
  void ctrlTabFromTheVideoTabWrapsToCalculate() {
    FillExample();
    Get("CBoxCodec")->setFocus();
    Key(Qt::Key_V, Qt::AltModifier);
    Get("CBoxCodecV")->setFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(PageInFront(), 0);
    QCOMPARE(OfferedTabs(), TabsOf(false));
    QVERIFY(Get("Button1")->isVisible());
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
