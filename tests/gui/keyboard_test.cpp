// The main window under the keyboard, the mouse wheel and a screen reader, checked on generated
// sequences of keys against a small model of what a user expects: the tabs on offer and the page
// in front, the order in which Tab visits the controls of each page, and the radio groups.
// The models are written from the window's tables, never from the window's code.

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

const QStringList kCaptions = {"&Calculate", "&Audio", "&Video", "About"};

// What the user sees of the page control: which tabs are on offer and which page is in front.
struct PagesModel {
  bool about = false;
  int front = 0;

  std::vector<int> Offered() const { return about ? std::vector{3} : std::vector{0, 1, 2}; }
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

// A group of radio buttons in the order the window's tables create them, top to bottom.
struct Group {
  std::vector<const char*> buttons;
  int checked;
};

// One stop of the Tab order: a control, or a radio group entered at its checked button.
using Stop = std::variant<const char*, Group*>;

}  // namespace

class KeyboardTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private:
  QTabBar* Bar() { return Pages()->tabBar(); }
  QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    if (focus == Bar()) return "tabbar";
    if (qobject_cast<QLineEdit*>(focus) && qobject_cast<QComboBox*>(focus->parentWidget()))
      focus = focus->parentWidget();
    return focus->objectName();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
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
  tarvelo::TRadioButton& Radio(std::string_view name) {
    for (tarvelo::TRadioButton* button :
         {&S().Rad448, &S().Rad441, &S().Rad220, &S().Rad110, &S().Rad720, &S().Rad640, &S().Rad320,
          &S().Rad2997, &S().Rad25, &S().Rad20})
      if (button->Name == name) return *button;
    qFatal("no radio button %s", name.data());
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
        S().Edit11.Text = "";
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
        QCOMPARE(S().PageControl1.ActivePageIndex(), model.front);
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

  // ---- Tab order and radio groups -------------------------------------------------------------

  // Tab and Shift+Tab go round the controls of the page in front in the order of the window's
  // tables: the tab row, the page's controls, the buttons below. Each radio group is one stop,
  // entered at its checked button. The arrows on a radio button move to the next or previous
  // button of its own group only, round its end, and choose it; Space chooses the button with
  // the focus. A button chosen from code becomes the group's stop. Generated orders of these,
  // checked against the state, the widgets and where the focus is.
  void tabAndTheArrowsKeepToTheTablesAndTheGroups() {
    enum Step { Tab, BackTab, Down, Up, Right, Left, Space, FromCode };
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Close();
      QVERIFY(Open());
      Random random(seed);
      Group resolution{{"Rad720", "Rad640", "Rad320"}, 1};
      Group frameRate{{"Rad2997", "Rad25", "Rad20"}, 0};
      Group sampleRate{{"Rad448", "Rad441", "Rad220", "Rad110"}, 1};
      const std::vector<Stop> video = {
          "tabbar",        &resolution,    &frameRate,      "ChckCartoon",    "CmBxSource",
          "CmBxMovieType", "CBoxCodecV",   "CmbBxVariable", "CmbPerformance", "CmBxMinQuant",
          "CmBxMaxQuant",  "CmBxMinReact", "CmBxMaxReact",  "ComboBox7",      "ComboBox8",
          "Button1",       "BtnDefault"};
      const std::vector<Stop> audio = {"tabbar",        &sampleRate, "Mono",
                                       "Stereo",        "Dolby",     "CBoxAudio",
                                       "CmbBxComSound", "Button1",   "BtnDefault"};
      const bool onVideo = random.OneIn(2);
      const std::vector<Stop>& ring = onVideo ? video : audio;
      std::vector<Group*> groups;
      for (const Stop& stop : ring)
        if (auto* group = std::get_if<Group*>(&stop)) groups.push_back(*group);
      ClickTabQuietly(onVideo ? 2 : 1);
      Bar()->setFocus();
      std::size_t at = 0;        // the stop with the focus
      QString focus = "tabbar";  // the control with the focus
      for (int n = 0; n < 40; ++n) {
        auto step = Step(random.Below(8));
        Group* group =
            std::holds_alternative<Group*>(ring[at]) ? std::get<Group*>(ring[at]) : nullptr;
        if (!group && step >= Down && step <= Space) step = Tab;  // arrows only on radio buttons
        const QString where = QString("seed %1, step %2 (%3)").arg(seed).arg(n).arg(int(step));
        const auto enter = [&] {
          if (auto* g = std::get_if<Group*>(&ring[at]))
            focus = (*g)->buttons[(*g)->checked];
          else
            focus = std::get<const char*>(ring[at]);
        };
        switch (step) {
          case Tab:
            Key(Qt::Key_Tab);
            at = (at + 1) % ring.size();
            enter();
            break;
          case BackTab:
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            at = (at + ring.size() - 1) % ring.size();
            enter();
            break;
          case Down:
          case Up:
          case Right:
          case Left: {
            Key(step == Down    ? Qt::Key_Down
                : step == Up    ? Qt::Key_Up
                : step == Right ? Qt::Key_Right
                                : Qt::Key_Left);
            const int size = int(group->buttons.size());
            const int from = int(std::find(group->buttons.begin(), group->buttons.end(), focus) -
                                 group->buttons.begin());
            group->checked = (from + (step == Down || step == Right ? 1 : size - 1)) % size;
            focus = group->buttons[group->checked];
            break;
          }
          case Space: {
            Key(Qt::Key_Space);
            group->checked = int(std::find(group->buttons.begin(), group->buttons.end(), focus) -
                                 group->buttons.begin());
            break;
          }
          case FromCode: {  // as a file or a common sound setting does
            Group* chosen = groups[random.Below(groups.size())];
            chosen->checked = int(random.Below(chosen->buttons.size()));
            Radio(chosen->buttons[chosen->checked]).Checked = true;
            break;
          }
        }
        QVERIFY2(FocusName() == focus,
                 qPrintable(where + ": focus on " + FocusName() + ", expected " + focus));
        for (Group* g : groups)
          for (int i = 0; i < int(g->buttons.size()); ++i) {
            const bool checked = i == g->checked;
            QVERIFY2(Get<QRadioButton>(g->buttons[i])->isChecked() == checked,
                     qPrintable(where + ": " + g->buttons[i]));
            QVERIFY2(Radio(g->buttons[i]).Checked() == checked,
                     qPrintable(where + ": state of " + g->buttons[i]));
          }
      }
    }
  }

  // Tab goes round the page in front and the buttons below in the order of the window's tables,
  // Shift+Tab the other way; hidden and disabled controls are passed by.
  void tabGoesRoundEachPageInTheOrderOfTheTables_data() {
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("ring");
    const QStringList results = {"Edit9", "Edit10", "Edit11", "EdtActSize", "EdtCdSize"};
    QTest::newRow("Calculate") << ""
                               << (QStringList{"tabbar", "CBoxCodec", "EdtVidRate", "SoundRate",
                                               "EdtTime"} +
                                   results + QStringList{"EdtCLI", "Button1", "BtnDefault"});
    QTest::newRow("Calculate with the quantizer")
        << "quantizer"
        << (QStringList{"tabbar", "CBoxCodec", "SoundRate", "EdtTime", "CmbQuantizerRate"} +
            results + QStringList{"EdtCLI", "Button1", "BtnDefault"});
    QTest::newRow("Calculate with DivX MPEG-4")
        << "mpeg4"
        << (QStringList{"tabbar", "CBoxCodec", "EdtVidRate", "SoundRate", "EdtTime"} + results +
            QStringList{"Button1", "BtnDefault"});
    QTest::newRow("Video with DivX MPEG-4")
        << "mpeg4 video"
        << QStringList{"tabbar",        "Rad640",     "Rad2997", "ChckCartoon", "CmBxSource",
                       "CmBxMovieType", "CBoxCodecV", "Button1", "BtnDefault"};
    QTest::newRow("About") << "about"
                           << QStringList{"tabbar", "RichEdit1", "BitBtn1", "BtnDefault"};
  }

  void tabGoesRoundEachPageInTheOrderOfTheTables() {
    QFETCH(QString, setUp);
    QFETCH(QStringList, ring);
    const auto retype = [this](const char* box, const QString& text) {
      Combo(box)->setFocus();
      Combo(box)->lineEdit()->selectAll();
      QTest::keyClicks(Combo(box), text);
    };
    if (setUp.contains("quantizer")) retype("CmbBxVariable", "1-Pass Quality-based");
    if (setUp.contains("mpeg4")) retype("CBoxCodec", "DivX MPEG-4");
    if (setUp.contains("video")) ClickTabQuietly(2);
    if (setUp.contains("about")) window->findChild<QAction*>("About1")->trigger();
    Bar()->setFocus();
    QStringList forward, backward;
    for (int i = 0; i < 2 * ring.size(); ++i) {
      forward << FocusName();
      Key(Qt::Key_Tab);
    }
    for (int i = 0; i < 2 * ring.size(); ++i) {
      backward.prepend(FocusName());
      Key(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(forward, ring + ring);
    QCOMPARE(backward, ring.mid(1) + ring + ring.mid(0, 1));
    QCOMPARE(shown, QStringList());
  }

  // The plain letters C, A and V choose their tab while the focus is on a button, a check box
  // or a radio button, and are typed in a text box; Space on a check box clicks it.
  void plainLettersAndSpaceOnTheButtons_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("choosesTab");
    QTest::newRow("Default") << 0 << "BtnDefault" << true;
    QTest::newRow("check box") << 1 << "Stereo" << true;
    QTest::newRow("radio button") << 1 << "Rad441" << true;
    QTest::newRow("radio button on Video") << 2 << "Rad640" << true;
    QTest::newRow("text box") << 0 << "EdtTime" << false;
  }

  void plainLettersAndSpaceOnTheButtons() {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(bool, choosesTab);
    FillExample();
    ClickTabQuietly(page);
    Get(qPrintable(control))->setFocus();
    const QString time = Combo("EdtTime")->currentText();
    Key(Qt::Key_V);
    QCOMPARE(PageInFront(), choosesTab ? 2 : page);
    QCOMPARE(Edit("Edit11")->text(), QString(choosesTab ? "1114 Mb" : ""));
    QCOMPARE(Combo("EdtTime")->currentText(), choosesTab ? time : time + "v");
    ClickTabQuietly(1);
    Get("Mono")->setFocus();
    Key(Qt::Key_Space);
    QVERIFY(Get<QCheckBox>("Mono")->isChecked() && S().Mono.Checked());
    QVERIFY(!Get<QCheckBox>("Stereo")->isChecked() && !S().Stereo.Checked());
  }

  // ---- The menu and the movie info window --------------------------------------------------

  // Alt+F and Alt+H open their menus and a letter chooses an item; Escape closes the menu, a
  // second Escape leaves the menu bar, and the focus is where it was.
  void theMenuAnswersItsAccessLetters() {
    auto* file = window->findChild<QMenu*>("File1");
    auto* help = window->findChild<QMenu*>("Help1");
    QSignalSpy saveAs(window->findChild<QAction*>("SaveAs1"), &QAction::triggered);
    Combo("EdtTime")->setFocus();
    Key(Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
    Key(Qt::Key_Escape);
    QCOMPARE(FocusName(), QString("EdtTime"));
    Key(Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_A);
    QCOMPARE(saveAs.count(), 1);
    QTRY_VERIFY(!file->isVisible());
    Combo("EdtTime")->setFocus();
    Key(Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(help->isVisible());
    QTest::keyClick(help, Qt::Key_A);
    QCOMPARE(OfferedTabs(), QStringList{"About"});
    QCOMPARE(Combo("EdtTime")->currentText(), QString());  // no letter was typed
    QCOMPARE(shown, QStringList());
  }

  // The info window's memo is a text like any other: Tab leaves it for OK, as Shift+Tab comes
  // back, and Enter on OK closes the window.
  void theInfoWindowUnderTheKeyboard() {
    ClickTabQuietly(2);
    QTest::mouseClick(Get("GroupBox7"), Qt::LeftButton, {}, QPoint(150, 95));
    tarvelo::gui::InfoWindow* info = window->Info();
    QVERIFY(QTest::qWaitForWindowActive(info));
    auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
    auto* ok = info->findChild<QPushButton*>("BitBtn1");
    const QString text = memo->toPlainText();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QCOMPARE(memo->toPlainText(), text);
    QTest::keyClick(ok, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!info->isVisible());
  }

  // The reproduction of the report: with valid rates, Alt+V, then Ctrl+Tab wraps to Calculate.
  void ctrlTabFromTheVideoTabWrapsToCalculate() {
    FillExample();
    Get("CBoxCodec")->setFocus();
    Key(Qt::Key_V, Qt::AltModifier);
    Get("CBoxCodecV")->setFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(PageInFront(), 0);
    QCOMPARE(OfferedTabs(), (QStringList{"&Calculate", "&Audio", "&Video"}));
    QVERIFY(Get("Button1")->isVisible());
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
