// The main window with real widgets and real key and mouse events, on the offscreen platform.
// Message boxes and file dialogs go to a recorder, so no test waits on a modal box.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "Navy.h"
#include "StartState.h"
#include "WindowFixture.h"
#include "core/Layout.h"
#include "gui/Info.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

using tarvelo::TForm1;
using tarvelo::gui::test::kNoRate;

// Qt Test runs each private slot as a test of its own, on a window that init() opens and cleanup()
// closes, so no test builds on what another left. A test acts in one of two ways: as the user,
// with key and mouse events sent to the widgets, or as code, by assigning to a member of the state
// S(). It then compares the widgets with the state, since a change on either side has to reach the
// other. Message boxes land in the list shown, so an empty list at the end proves that no check or
// calculation complained, and tests that expect several boxes clear it in between.
class WindowTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private slots:
  // Runs once, before the first init(), so the look is in place before any window is built.
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }

  // Runs before every test and every data row; when it fails, Qt Test skips the test function, so
  // the tests may use window without checking it.
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // ---- Layout -------------------------------------------------------------------------------

  void everyControlStandsInItsPlace() {
    using tarvelo::layout::Kind;
    // The layout table drives the test, so a control added to the table is checked without a
    // change here. The first mismatch ends the test, and the messages name the control.
    for (const auto& row : tarvelo::layout::MainWindowLayout()) {
      QWidget* w = window->Control(row.name);
      QVERIFY2(w, row.name);
      if (row.kind == Kind::Form) {  // the window's own area, below the menu
        QCOMPARE(w->size(), QSize(row.w, row.h));
        continue;
      }
      QCOMPARE(w->objectName(), QString(row.name));
      // A QTabWidget keeps its pages in an inner stacked widget, so the page control is the
      // grandparent of a page, not its parent.
      if (row.kind == Kind::TabSheet) {  // a page: the page control places it
        QCOMPARE(w->parentWidget()->parentWidget(), Pages());
        continue;
      }
      // A radio button in a radio group's frame is the frame's child, for screen readers, at
      // the same place in the parent that the layout names.
      QWidget* parent = window->Control(row.parent);
      // This has to hold before mapTo() below, which needs an ancestor of the widget as its
      // target.
      QVERIFY(w->parentWidget() == parent ||
              (row.kind == Kind::Radio && w->parentWidget()->parentWidget() == parent));
      // Mapping to the parent that the layout names, instead of reading pos(), gives a radio
      // button one frame deeper the same coordinates as one that is a direct child.
      QCOMPARE(w->mapTo(parent, QPoint(0, 0)), QPoint(row.x, row.y));
      // A label is held to its place only; its size may differ from the table's.
      if (row.kind != Kind::Label) QCOMPARE(w->size(), QSize(row.w, row.h));
    }
    QCOMPARE(window->windowTitle(), QString("Tarvelo V1.09"));
    QCOMPARE(window->minimumSize(), window->maximumSize());  // not resizable
  }

  // Every control shows its member of the state, and the state is what start-up without
  // Config.ini leaves: the values at creation that the documents give, with the About tab
  // withdrawn, the codec's options on and the option line built.
  void startsWithTheStateOfStartUp() {
    // Looking a control up also builds the page it stands on, so after this loop every page exists
    // and can be compared.
    for (const auto& row : tarvelo::layout::MainWindowLayout()) QVERIFY(window->Control(row.name));
    int compared = 0;
    // Two comparisons make up the test: here the widgets against the state, further down the state
    // against the expected start values. Either one alone would miss a state and a window that are
    // wrong in the same way.
    const QStringList wrong = Mismatches(S(), *window, compared);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // Guards against an empty success: with nothing compared, the list of mismatches would be
    // empty too.
    QVERIFY2(compared > 100, qPrintable(QString("only %1 values compared").arg(compared)));
    QStringList differ;
    // Collects all differing members before failing, so that one run reports every wrong value.
    for (const tarvelo::Member* m : S().Members())
      if (const std::string want = tarvelo::oracle::ValueIn(tarvelo::oracle::AtStartUp(), *m);
          m->ValueText() != want)
        differ << QString::fromStdString(m->Name() + ": '" + m->ValueText() + "' != '" + want +
                                         "'");
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
    QCOMPARE(OfferedTabs(), TabsOf(false));
    QCOMPARE(shown, QStringList());
  }

  // What the user cannot reach: the result box, which is never shown, and the notice, which
  // takes no focus; the About text takes the keys that read it, but no typing.
  void theResultBoxAndTheNoticeTakeNoFocusAndTheAboutTextNoTyping() {
    // Walks the focus with 30 presses of Tab from the status bar and notes the name of each stop.
    QStringList reached;
    Bar()->setFocus();
    for (int i = 0; i < 30; ++i) {
      Key(Qt::Key_Tab);
      reached << FocusName();
    }
    // Shows that the walk really went round the window; without it, the checks that follow would
    // also pass if Tab had moved nothing.
    QVERIFY2(reached.contains("EdtCLI") && reached.contains("Button1"),
             qPrintable(reached.join(' ')));
    for (const char* unreached : {"Edit3", "Edit5", "Edit6", "Memo1"})
      QVERIFY2(!reached.contains(unreached), unreached);
    QVERIFY(!Get("GroupBox2")->isVisible());
    window->findChild<QAction*>("About1")->trigger();
    auto* about = Get<QPlainTextEdit>("RichEdit1");
    const QString text = about->toPlainText();
    about->setFocus();
    QTest::keyClicks(about, "typed");
    QTest::keyClick(about, Qt::Key_Delete);
    QTest::keyClick(about, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(about->toPlainText(), text);
    // Selecting with the keyboard must still work, so the text is read-only but not cut off from
    // the keys.
    QTest::keyClick(about, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(about->textCursor().hasSelection());
  }

  // Where the pointer rests, the hint shown is the control's own, or else that of the nearest
  // box around it that has one: the hints of the documents' table, and no other.
  void theHintShownIsTheControlsOwnOrItsBoxs() {
    const QString size = "Can make huge Diff. with file size";
    const QString frameRate =
        "Makes small Diff. with file size but if you use a lower Fps. it can improve visual "
        "quality, but lose smoothness";
    const QString movieInfo = "Click Movie Info box for details";
    // The expected hint by control name. Controls inside a box are listed with the box's text when
    // they have none of their own, as Rad25 with that of GroupBox3, while Dolby has its own.
    const QHash<QString, QString> hints = {
        {"EdtCLI", "Just click to copy to clipboard"},
        {"RadioGroup2", size},
        {"GroupBox6", size},
        {"Dolby",
         "Use only if you have a sound card that supports 5 sound channels, uses alot of space"},
        {"Stereo", "Uses a acceptable amount of file size"},
        {"Mono", "Save's lots of file space"},
        {"RadioGroup1",
         "Makes small diff. with file size but use certain Res. with certain Video BitRate"},
        {"Rad720", "Use with a Video BitRate more than 1300"},
        {"Rad640", "Use with a Video BitRate less than 1300"},
        {"Rad320", "Use with a Video BitRate less than 500"},
        {"GroupBox3", frameRate},
        {"Rad2997", frameRate},
        {"Rad25", frameRate},
        {"Rad20", frameRate},
        {"GroupBox7", movieInfo},
        {"Label19", movieInfo},
        {"CmBxMovieType", movieInfo},
        {"Label20", movieInfo},
        {"CmBxSource", movieInfo},
        {"ChckCartoon", movieInfo},
    };
    QStringList wrong;
    int seen = 0;
    // Only visible controls can be pointed at, so each of the three pages is brought to the front
    // in turn. A control outside the pages is checked, and counted in seen, on each pass that
    // finds it visible.
    for (int page = 0; page < 3; ++page) {
      ClickTabQuietly(page);
      for (const auto& row : tarvelo::layout::MainWindowLayout()) {
        QWidget* w = window->Control(row.name);
        if (!w->isVisible()) continue;
        ++seen;
        // For a name not in the table value() gives an empty string, so a control without an entry
        // must show no hint at all.
        if (const QString hint = HintAt(w, w->rect().center()); hint != hints.value(row.name))
          wrong << QString("%1: '%2'").arg(row.name, hint);
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    QVERIFY(seen > 80);
  }

  // Navy text stands in exactly the controls that the About text explains it for, however
  // their page was built; Cartoon's is black.
  void navyStandsWhereTheAboutTextExplainsIt() {
    const QColor navy(0, 0, 128);
    QVERIFY(Get("Mono"));  // the Audio page built by a lookup, the Video page when shown
    ClickTabQuietly(2);
    for (const auto& row : tarvelo::layout::MainWindowLayout()) {
      // Compares as QString, by content; comparing the character pointers would depend on where
      // the two tables store their names.
      const bool explained =
          std::find_if(std::begin(tarvelo::oracle::kNavyControls),
                       std::end(tarvelo::oracle::kNavyControls), [&](const char* name) {
                         return QString(name) == row.name;
                       }) != std::end(tarvelo::oracle::kNavyControls);
      QWidget* w = window->Control(row.name);
      // Comparing the two truth values checks both directions: a listed control that is not navy
      // fails, and so does a navy control that is not listed.
      QVERIFY2((w->palette().color(QPalette::Active, QPalette::Text) == navy) == explained,
               row.name);
    }
    QCOMPARE(Get("ChckCartoon")->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(Qt::black));
  }

  // An editable combo box is the focus proxy of its inner line edit, so focusWidget() gives the
  // combo box itself, and each Tab goes to whichever control has the focus by then.
  void focusOrderFollowsTheTables() {
    Combo("EdtVidRate")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Get("SoundRate"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Get("EdtTime"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the quantizer box is hidden
    QCOMPARE(QApplication::focusWidget(), Get("Edit9"));
  }

  // ---- The option line ----------------------------------------------------------------------

  void typingARateRebuildsTheLineButCodeDoesNot() {
    // Typing counts as the user's change and rebuilds the option line with 700. The assignment
    // below puts 900 into the box but runs no reaction, so the line still says 700.
    TypeInto("EdtVidRate", "700");
    QCOMPARE(Edit("EdtCLI")->text(), QString("-b1 700 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString("700"));
    S().EdtVidRate.Text = "900";
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString("900"));
    QCOMPARE(Edit("EdtCLI")->text(), QString("-b1 700 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
  }

  // One click does three things: it copies the whole line, selects it and takes the focus.
  void clickOnTheLineCopiesIt() {
    TypeInto("EdtVidRate", "1500");
    QTest::mouseClick(Edit("EdtCLI"), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
    QCOMPARE(Edit("EdtCLI")->selectedText(), Edit("EdtCLI")->text());
    QCOMPARE(QApplication::focusWidget(), Get("EdtCLI"));
  }

  void undoInAnEditBoxReachesTheState() {
    QLineEdit* actual = Edit("EdtActSize");
    actual->setFocus();
    QTest::keyClicks(actual, "700");
    QTest::keyClick(actual, Qt::Key_Z, Qt::ControlModifier);
    // Compares with whatever the box holds after the undo, not with a fixed text, so the test does
    // not depend on how many typed characters one undo takes back.
    QCOMPARE(S().EdtActSize.Text(), actual->text().toStdString());
  }

  void aDisabledLineTakesNoClick() {
    // A known text on the clipboard makes an unwanted copy visible: if the disabled line took the
    // click, "before" would be gone.
    QGuiApplication::clipboard()->setText("before");
    Combo("CBoxCodec")->setFocus();
    // With the old text selected, the first typed character replaces it; otherwise the codec's
    // name would be added to the old one.
    Combo("CBoxCodec")->lineEdit()->selectAll();
    QTest::keyClicks(Combo("CBoxCodec"), "DivX MPEG-4");
    QVERIFY(!Edit("EdtCLI")->isEnabled());
    QVERIFY(!Combo("CmbBxVariable")->isEnabled());
    // The codec box on the other page follows the one typed into.
    QCOMPARE(Combo("CBoxCodecV")->currentText(), QString("DivX MPEG-4"));
    QTest::mouseClick(Edit("EdtCLI"), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
  }

  // ---- Enter and the Calculate command ------------------------------------------------------

  void enterInARateOrTimeBoxCalculates_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Three boxes, each with plain Enter and with Shift held, give six rows.
    for (const char* box : {"EdtVidRate", "SoundRate", "EdtTime"}) {
      QTest::newRow(box) << QString(box) << Qt::KeyboardModifiers();
      QTest::newRow(qPrintable(QString(box) + " with Shift"))
          << QString(box) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
  }

  void enterInARateOrTimeBoxCalculates() {
    QFETCH(QString, box);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    FillExample();
    Combo(qPrintable(box))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
    QCOMPARE(shown, QStringList());
    QCOMPARE(ResultTexts(), ExampleResults());
  }

  // Enter on a focused push button presses it, as Space does.
  void enterOnAFocusedButtonPressesIt_data() {
    // Return is the key of the main keyboard, Enter that of the number pad; three buttons with
    // both keys give six rows.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    for (const char* button : {"Button1", "BtnDefault", "BitBtn1"}) {
      QTest::newRow(qPrintable(QString(button) + " Return"))
          << QString(button) << int(Qt::Key_Return);
      QTest::newRow(qPrintable(QString(button) + " Enter"))
          << QString(button) << int(Qt::Key_Enter);
    }
  }

  void enterOnAFocusedButtonPressesIt() {
    QFETCH(QString, button);
    QFETCH(int, key);
    // The OK button is visible only in the About view, and a hidden button could not take the
    // focus.
    if (button == "BitBtn1") window->findChild<QAction*>("About1")->trigger();
    FillExample();
    TypeInto("ComboBox8", "9");  // Default puts 300 back
    Get(qPrintable(button))->setFocus();
    QTest::keyClick(Get(qPrintable(button)), Qt::Key(key));
    QCOMPARE(shown, QStringList());
    // Each button proves the press by its own effect: a result, the restored option, or the return
    // to the normal view.
    if (button == "Button1") QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));
    if (button == "BtnDefault") QCOMPARE(Combo("ComboBox8")->currentText(), QString("300"));
    if (button == "BitBtn1") QVERIFY(!Get("BitBtn1")->isVisible());
  }

  void theButtonCalculatesAndFailuresShowTheirBox() {
    // No rate has been entered yet, so the calculation stops with its box and puts the focus where
    // the value is missing.
    QTest::mouseClick(Get("Button1"), Qt::LeftButton);
    QCOMPARE(shown, QStringList{kNoRate});
    QCOMPARE(QApplication::focusWidget(), Get("EdtVidRate"));
    shown.clear();
    FillExample();
    TypeInto("EdtTime", "x");  // "90x" still reads as 90 minutes
    // TypeInto adds to the text already in the box: the example's 128 becomes "128a", the text
    // that the error quotes.
    TypeInto("SoundRate", "a");
    QTest::mouseClick(Get("Button1"), Qt::LeftButton);
    QCOMPARE(shown, QStringList{"error: '128a' is not a valid integer value."});
    // A failed calculation leaves no result behind, not even a partial one.
    QCOMPARE(Edit("Edit11")->text(), QString());
  }

  // ---- Pages --------------------------------------------------------------------------------

  void theUsersChoiceOfATabRunsTheCheck() {
    ClickTab("&Video");
    QCOMPARE(shown, QStringList{kNoRate});
    QCOMPARE(PageInFront(), 0);  // the check brings the rate's page back
    shown.clear();
    FillExample();
    ClickTab("&Audio");
    QCOMPARE(shown, QStringList());
    QCOMPARE(PageInFront(), 1);
    QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));
  }

  // No rate is entered, so the check that a user's click runs would have recorded its box; the
  // empty list shows that it did not run.
  void choosingThePageFromCodeRunsNothing() {
    S().Pages.ActivePageIndex = 2;
    QCOMPARE(PageInFront(), 2);
    QCOMPARE(shown, QStringList());
  }

  void accessLetterChoosesItsTabEvenWhenInFront() {
    Get<QCheckBox>("Stereo")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(shown, QStringList{kNoRate});
    shown.clear();
    FillExample();
    // Set from code, this runs no calculation, so the size checked below can only come from the
    // access letter.
    S().Pages.ActivePageIndex = 2;
    Combo("CBoxCodecV")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(shown, QStringList());
    QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));  // the reaction ran on page 2 itself
    QCOMPARE(PageInFront(), 2);
  }

  void thePageControlTakesTheLetterCBeforeTheButton() {
    // A marker that survives only if Calculate does not run, which tells the page control's
    // reaction from the button's.
    S().EdtCLI.Text = "stale";
    Get("Button1")->setFocus();
    QTest::keyClick(Get("Button1"), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(shown, QStringList{kNoRate});
    QCOMPARE(Edit("EdtCLI")->text(), QString("stale"));  // Calculate would have rebuilt it
    shown.clear();
    Get("Button1")->setFocus();  // the failed check has moved the focus to the rate box
    QTest::keyClick(Get("Button1"), Qt::Key_C);  // the plain letter on a button
    QCOMPARE(shown, QStringList{kNoRate});
  }

  // The typed letters are the tabs' access letters; in a text box they must reach the text and
  // neither turn the page nor run the check.
  void aPlainLetterInATextBoxIsJustTyped() {
    TypeInto("EdtTime", "cav");
    QCOMPARE(Combo("EdtTime")->currentText(), QString("cav"));
    QCOMPARE(shown, QStringList());
  }

  // ---- Controls kept consistent -------------------------------------------------------------

  void uncheckingTheCheckedChannelLeavesNone() {
    // Stereo is checked at the start, so one click clears it. The three channel boxes exclude each
    // other, yet unlike radio buttons they allow none to be checked.
    ClickTabQuietly(1);
    QTest::mouseClick(Get("Stereo"), Qt::LeftButton);
    QVERIFY(!Get<QCheckBox>("Stereo")->isChecked());
    QVERIFY(!S().Stereo.Checked() && !S().Mono.Checked() && !S().Dolby.Checked());
    QTest::mouseClick(Get("Dolby"), Qt::LeftButton);
    QTest::mouseClick(Get("Mono"), Qt::LeftButton);
    QVERIFY(Get<QCheckBox>("Mono")->isChecked());
    QVERIFY(!Get<QCheckBox>("Dolby")->isChecked());
  }

  void aRadioButtonClickedTwiceStaysChosen() {
    ClickTabQuietly(2);
    QTest::mouseClick(Get("Rad720"), Qt::LeftButton);
    QTest::mouseClick(Get("Rad720"), Qt::LeftButton);
    QVERIFY(Get<QRadioButton>("Rad720")->isChecked());
    QVERIFY(!Get<QRadioButton>("Rad640")->isChecked());
    QVERIFY(S().Rad720.Checked());
  }

  void aCommonSoundSettingPickedFromTheList() {
    ClickTabQuietly(1);
    QComboBox* presets = Combo("CmbBxComSound");
    presets->setFocus();
    QTest::keyClick(presets, Qt::Key_Down);  // from no current entry to the first one
    QCOMPARE(presets->currentText(), QString("320 kBit/s, 48,000 Hz, Stereo       40KB/s"));
    QVERIFY(Get<QRadioButton>("Rad448")->isChecked());
    QVERIFY(!Get<QRadioButton>("Rad441")->isChecked());
    QVERIFY(Get<QCheckBox>("Stereo")->isChecked());
    QCOMPARE(Combo("SoundRate")->currentText(), QString("320"));
    // The first Down has chosen entry 1; ten more, for rows 2 to 11, reach entry 11. Each step
    // applies its entry, so the controls end with the values of the last one.
    for (int row = 2; row <= 11; ++row) QTest::keyClick(presets, Qt::Key_Down);  // mono, 22050
    QVERIFY(Get<QRadioButton>("Rad220")->isChecked());
    QVERIFY(Get<QCheckBox>("Mono")->isChecked());
    QVERIFY(!Get<QCheckBox>("Stereo")->isChecked());
    QCOMPARE(Combo("SoundRate")->currentText(), QString("32"));
  }

  void theCartoonBoxSwapsTheList() {
    ClickTabQuietly(2);
    QTest::mouseClick(Get("ChckCartoon"), Qt::LeftButton);
    QComboBox* types = Combo("CmBxMovieType");
    const auto listed = [types] {
      QStringList items;
      for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
      return items;
    };
    const auto texts = [](const tarvelo::ItemList& list) {
      QStringList items;
      // The lists hold one byte for each character, so they are read as Latin-1 before they are
      // compared with the widget's texts.
      for (const std::string& item : list) items << QString::fromLatin1(item.c_str());
      return items;
    };
    QCOMPARE(listed(), texts(tarvelo::lists::CartoonTypes));
    // Swapping the list also chooses an entry of the new one, so no text of the old list stays in
    // the box.
    QCOMPARE(types->currentText(), QString("High detailed 3D animation"));
    QTest::mouseClick(Get("ChckCartoon"), Qt::LeftButton);
    QCOMPARE(listed(), texts(tarvelo::lists::MovieTypes));
    QCOMPARE(types->currentText(), QString("High action, Lots of color"));
  }

  void theModeSwitchShowsTheQuantizer() {
    ClickTabQuietly(2);
    QComboBox* mode = Combo("CmbBxVariable");
    mode->setFocus();
    mode->lineEdit()->selectAll();
    QTest::keyClicks(mode, "1-Pass Quality-based");
    // isHidden() asks whether the control itself was hidden. isVisible() would not do here: the
    // Video page is in front, so controls on the rate's page are not visible whatever the mode.
    QVERIFY(!Get("CmbQuantizerRate")->isHidden());
    QCOMPARE(Get("CmbQuantizerRate")->x(), 24);
    QVERIFY(Get("EdtVidRate")->isHidden());
    QCOMPARE(Get<QLabel>("Label1")->text(), QString("Quantizer"));
  }

  void defaultRestoresTheOptionsWithoutRebuildingTheLine() {
    ClickTabQuietly(2);
    Combo("ComboBox8")->setFocus();
    Combo("ComboBox8")->lineEdit()->selectAll();
    QTest::keyClicks(Combo("ComboBox8"), "99");
    // Read after the typing and before the click, so the comparison at the end covers what Default
    // does and nothing else.
    const QString line = Edit("EdtCLI")->text();
    QTest::mouseClick(Get("BtnDefault"), Qt::LeftButton);
    QCOMPARE(Combo("ComboBox8")->currentText(), QString("300"));
    QCOMPARE(Edit("EdtCLI")->text(), line);
  }
};

// Makes the main function with the QApplication that initTestCase() reaches as qApp. The moc file
// is included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
