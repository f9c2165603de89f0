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
#include <QtTest>
#include <memory>

#include "WindowFixture.h"
#include "core/Layout.h"
#include "gui/Info.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

using tarvelo::TForm1;
using tarvelo::gui::test::kNoRate;

class WindowTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }

  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // ---- Layout -------------------------------------------------------------------------------

  void everyControlStandsInItsPlace() {
    for (const auto& row : tarvelo::layout::MainWindowLayout()) {
      QWidget* w = window->Control(row.name);
      QVERIFY2(w, row.name);
      if (row.kind == tarvelo::layout::Kind::Form) continue;  // the window's own area
      QCOMPARE(w->objectName(), QString(row.name));
      if (row.kind == tarvelo::layout::Kind::TabSheet) {  // a page: the page control places it
        QCOMPARE(w->parentWidget()->parentWidget(), Pages());
        continue;
      }
      // A radio button in a radio group's frame is the frame's child, for screen readers, at
      // the same place in the parent that the layout names.
      QWidget* parent = window->Control(row.parent);
      QVERIFY(w->parentWidget() == parent || (row.kind == tarvelo::layout::Kind::Radio &&
                                              w->parentWidget()->parentWidget() == parent));
      QCOMPARE(w->mapTo(parent, QPoint(0, 0)), QPoint(row.x, row.y));
      if (row.kind != tarvelo::layout::Kind::Label) QCOMPARE(w->size(), QSize(row.w, row.h));
    }
    QCOMPARE(Pages()->geometry(), QRect(0, 0, 481, 329));
    QCOMPARE(Get("StatusBar1")->geometry(), QRect(0, 361, 494, 19));
    QCOMPARE(Get("Form1")->size(), QSize(494, 380));
    QCOMPARE(window->windowTitle(), QString("Tarvelo V1.09"));
    QCOMPARE(window->minimumSize(), window->maximumSize());  // not resizable
  }

  void startsWithTheStatesOfCreationAndStartUp() {
    QVERIFY(Get("GroupBox2")->isHidden());
    QVERIFY(Get("CmbQuantizerRate")->isHidden());
    QCOMPARE(Get("CmbQuantizerRate")->x(), -24);
    QVERIFY(Get("BitBtn1")->isHidden());
    QVERIFY(!Get("Memo1")->isEnabled());
    QVERIFY(Get<QPlainTextEdit>("RichEdit1")->isReadOnly());
    QVERIFY(Edit("Edit3")->isReadOnly());
    QCOMPARE(OfferedTabs(), TabsOf(false));
    QCOMPARE(PageInFront(), 0);
    for (const char* name : {"CmbBxVariable", "CmbPerformance", "CmBxMinQuant", "ComboBox8"})
      QVERIFY2(Get(name)->isEnabled(), name);
    QCOMPARE(Combo("CmbBxComSound")->currentText(),
             QString("128 kBit/s, 44,100 Hz, Stereo       16KB/s"));
    QCOMPARE(Combo("EdtTime")->count(), 6);
    QCOMPARE(Edit("EdtCLI")->text(), QString("-b1  -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
    QCOMPARE(Get<QLabel>("Label1")->text(), QString("Video Rate:"));
    QVERIFY(Get<QRadioButton>("Rad640")->isChecked());
    QVERIFY(Get<QCheckBox>("Stereo")->isChecked());
    QCOMPARE(shown, QStringList());
  }

  void hintsOnlyWhereTheyAreGiven() {
    QCOMPARE(Edit("EdtCLI")->toolTip(), QString("Just click to copy to clipboard"));
    QCOMPARE(Get("Mono")->toolTip(), QString("Save's lots of file space"));
    QCOMPARE(Get("GroupBox7")->toolTip(), QString("Click Movie Info box for details"));
    QCOMPARE(Get("CmBxMovieType")->toolTip(), QString());  // shows its box's hint
    QCOMPARE(Get("Rad448")->toolTip(), QString());
    QCOMPARE(Get("GroupBox13")->toolTip(), QString());
  }

  void navyTextMarksTheEightControls() {
    const QColor navy(0, 0, 128);
    QCOMPARE(Get("CmBxSource")->palette().color(QPalette::Active, QPalette::Text), navy);
    QCOMPARE(Get("ComboBox8")->palette().color(QPalette::Active, QPalette::Text), navy);
    QVERIFY(Get("CmbPerformance")->palette().color(QPalette::Active, QPalette::Text) != navy);
  }

  void inputsAndResultsCarryAccessibleNames() {
    QCOMPARE(Get("EdtVidRate")->accessibleName(), QString("Video Rate"));
    QCOMPARE(Get("SoundRate")->accessibleName(), QString("Sound Rate"));
    QCOMPARE(Get("EdtTime")->accessibleName(), QString("Total Time (Min)"));
    QCOMPARE(Get("Edit9")->accessibleName(), QString("Video Size"));
    QCOMPARE(Get<QLabel>("Label3")->buddy(), Get("EdtTime"));
  }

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
    TypeInto("EdtVidRate", "700");
    QCOMPARE(Edit("EdtCLI")->text(), QString("-b1 700 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString("700"));
    S().EdtVidRate.Text = "900";
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString("900"));
    QCOMPARE(Edit("EdtCLI")->text(), QString("-b1 700 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"));
  }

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
    QCOMPARE(S().EdtActSize.Text(), actual->text().toStdString());
  }

  void aDisabledLineTakesNoClick() {
    QGuiApplication::clipboard()->setText("before");
    Combo("CBoxCodec")->setFocus();
    Combo("CBoxCodec")->lineEdit()->selectAll();
    QTest::keyClicks(Combo("CBoxCodec"), "DivX MPEG-4");
    QVERIFY(!Edit("EdtCLI")->isEnabled());
    QVERIFY(!Combo("CmbBxVariable")->isEnabled());
    QCOMPARE(Combo("CBoxCodecV")->currentText(), QString("DivX MPEG-4"));
    QTest::mouseClick(Edit("EdtCLI"), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
  }

  // ---- Enter and the Calculate command ------------------------------------------------------

  void enterInARateOrTimeBoxCalculates_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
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
    if (button == "BitBtn1") window->findChild<QAction*>("About1")->trigger();
    FillExample();
    TypeInto("ComboBox8", "9");  // Default puts 300 back
    Get(qPrintable(button))->setFocus();
    QTest::keyClick(Get(qPrintable(button)), Qt::Key(key));
    QCOMPARE(shown, QStringList());
    if (button == "Button1") QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));
    if (button == "BtnDefault") QCOMPARE(Combo("ComboBox8")->currentText(), QString("300"));
    if (button == "BitBtn1") QVERIFY(!Get("BitBtn1")->isVisible());
  }

  void theButtonCalculatesAndFailuresShowTheirBox() {
    QTest::mouseClick(Get("Button1"), Qt::LeftButton);
    QCOMPARE(shown, QStringList{kNoRate});
    QCOMPARE(QApplication::focusWidget(), Get("EdtVidRate"));
    shown.clear();
    FillExample();
    TypeInto("EdtTime", "x");  // "90x" still reads as 90 minutes
    TypeInto("SoundRate", "a");
    QTest::mouseClick(Get("Button1"), Qt::LeftButton);
    QCOMPARE(shown, QStringList{"error: '128a' is not a valid integer value."});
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

  void choosingThePageFromCodeRunsNothing() {
    S().PageControl1.ActivePageIndex = 2;
    QCOMPARE(PageInFront(), 2);
    QCOMPARE(shown, QStringList());
  }

  void accessLetterChoosesItsTabEvenWhenInFront() {
    Get<QCheckBox>("Stereo")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(shown, QStringList{kNoRate});
    shown.clear();
    FillExample();
    S().PageControl1.ActivePageIndex = 2;
    Combo("CBoxCodecV")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(shown, QStringList());
    QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));  // the reaction ran on page 2 itself
    QCOMPARE(PageInFront(), 2);
  }

  void thePageControlTakesTheLetterCBeforeTheButton() {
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

  void aPlainLetterInATextBoxIsJustTyped() {
    TypeInto("EdtTime", "cav");
    QCOMPARE(Combo("EdtTime")->currentText(), QString("cav"));
    QCOMPARE(shown, QStringList());
  }

  // ---- Controls kept consistent -------------------------------------------------------------

  void uncheckingTheCheckedChannelLeavesNone() {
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
      for (const std::string& item : list) items << QString::fromLatin1(item.c_str());
      return items;
    };
    QCOMPARE(listed(), texts(tarvelo::lists::CartoonTypes));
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
    const QString line = Edit("EdtCLI")->text();
    QTest::mouseClick(Get("BtnDefault"), Qt::LeftButton);
    QCOMPARE(Combo("ComboBox8")->currentText(), QString("300"));
    QCOMPARE(Edit("EdtCLI")->text(), line);
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
