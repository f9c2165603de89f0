// The main window under the keyboard alone, checked against the order of the window's tables:
// where Tab and Shift+Tab go on each page, the radio groups under Tab and the arrows (also on
// generated sequences of keys), the access letters, the menu, and the movie info window.

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <variant>
#include <vector>

#include "Random.h"
#include "WindowFixture.h"
#include "gui/Info.h"
#include "gui/Look.h"

using tarvelo::test::Random;

namespace {

// A group of radio buttons in the order the window's tables create them, top to bottom.
struct Group {
  std::vector<const char*> buttons;
  int checked;
};

// One stop of the Tab order: a control, or a radio group entered at its checked button.
using Stop = std::variant<const char*, Group*>;

}  // namespace

class FocusTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private:
  tarvelo::TRadioButton& Radio(std::string_view name) {
    for (tarvelo::TRadioButton* button :
         {&S().Rad448, &S().Rad441, &S().Rad220, &S().Rad110, &S().Rad720, &S().Rad640, &S().Rad320,
          &S().Rad2997, &S().Rad25, &S().Rad20})
      if (button->Name == name) return *button;
    qFatal("no radio button %s", name.data());
  }
 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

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
    QCOMPARE(OfferedTabs(), TabsOf(true));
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
};

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
