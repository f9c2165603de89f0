// The main window's two views, its menu, the movie info window, the file dialogs and the close,
// with real widgets and real key and mouse events on the offscreen platform.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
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

#include "WindowFixture.h"
#include "core/Calculate.h"
#include "gui/Info.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"
#include "gui/OnScreen.h"

using tarvelo::TForm1;
using tarvelo::gui::test::kNoRate;

class ViewsTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }

  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // ---- Views, menu and the movie info window ------------------------------------------------

  void aboutAndOkSwitchTheViewsWithoutTheCheck() {
    window->findChild<QAction*>("About1")->trigger();
    QCOMPARE(OfferedTabs(), TabsOf(true));
    QCOMPARE(PageInFront(), 3);
    QVERIFY(Get("BitBtn1")->isVisible());
    QCOMPARE(Get("BitBtn1")->x(), 408);
    QVERIFY(!Get("Button1")->isVisible());
    Get("BtnDefault")->setFocus();
    QTest::keyClick(Get("BtnDefault"), Qt::Key_C, Qt::AltModifier);  // withdrawn tab: nothing
    QCOMPARE(PageInFront(), 3);
    Get("RichEdit1")->setFocus();
    QTest::keyClick(Get("RichEdit1"), Qt::Key_Return);  // in the About text Enter stays there
    QVERIFY(Get("BitBtn1")->isVisible());
    Get("Form1")->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Return);  // elsewhere Enter presses OK
    QVERIFY(!Get("BitBtn1")->isVisible());
    QVERIFY(Get("Button1")->isVisible());
    QCOMPARE(OfferedTabs(), TabsOf(false));
    QVERIFY(PageInFront() >= 0 && PageInFront() <= 2);
    QCOMPARE(shown, QStringList());
  }

  // Opening a file in the About view ends with Calculate, which asks for the first page although
  // its tab is withdrawn; OK must still bring the normal view back.
  void calculateInTheAboutViewThenOk() {
    FillExample();
    window->findChild<QAction*>("About1")->trigger();
    window->Form().RunEvent(&TForm1::BtnCalculateClick);
    QCOMPARE(Edit("Edit11")->text(), QString("1114 Mb"));
    QTest::mouseClick(Get("BitBtn1"), Qt::LeftButton);
    QCOMPARE(OfferedTabs(), TabsOf(false));
    QVERIFY(PageInFront() >= 0 && PageInFront() <= 2);
    QCOMPARE(PageInFront(), S().Pages.ActivePageIndex());
    QCOMPARE(shown, QStringList());
  }

  void theMovieInfoBoxOpensTheInfoWindow() {
    ClickTabQuietly(2);
    QTest::mouseClick(Get("Label19"), Qt::LeftButton);  // a label inside: nothing
    QVERIFY(!window->Info()->isVisible());
    QTest::mouseClick(Get("GroupBox7"), Qt::LeftButton, {}, QPoint(150, 95));
    QVERIFY(window->Info()->isVisible());
    const QStringList lines = window->Info()->Text().split('\n');
    QCOMPARE(lines.size(), 62);
    QCOMPARE(lines.first(), QString("         MOVIES"));
    QCOMPARE(lines.last(),
             QString("NB!! Leave about +- 10Mb for a 700 Mb Movie and about +- 20MB for a 1400 "
                     "Mb movie."));
    // The main window stays usable while the info window is open.
    TypeInto("EdtVidRate", "1500");
    QCOMPARE(S().EdtVidRate.Text(), std::string("1500"));
    QTest::mouseClick(Get("GroupBox7"), Qt::LeftButton, {}, QPoint(150, 95));  // again: rewritten
    QCOMPARE(window->Info()->Text().split('\n').size(), 62);
    window->Info()->findChild<QPushButton*>("BitBtn1")->click();
    QVERIFY(!window->Info()->isVisible());
  }

  void theInfoWindowKeepsItsMemoDockedAndOkAnchored() {
    tarvelo::gui::InfoWindow* info = window->Info();
    info->show();
    QCOMPARE(info->size(), QSize(291, 279));
    auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
    auto* ok = info->findChild<QPushButton*>("BitBtn1");
    QCOMPARE(memo->geometry(), QRect(0, 0, 291, 233));
    QCOMPARE(ok->geometry(), QRect(200, 248, 75, 25));
    info->resize(400, 350);
    QCOMPARE(memo->geometry(), QRect(0, 0, 400, 233));
    QCOMPARE(ok->geometry(), QRect(309, 319, 75, 25));
    info->close();  // the close box hides it
    QVERIFY(!info->isVisible());
  }

  // The real dialogs: their filters, default extension and first folder. Each is closed by a
  // timer as soon as it is shown.
  void theFileDialogsOfferTheirFilters() {
    const auto dialogsAreOurs = ExpectModal();
    window->SetSeams({RecordBoxes(), nullptr});
    QDir().mkdir("Movies");
    QStringList filters, folders, suffixes;
    auto inspectAndCancel = [&] {
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters << dialog->nameFilters();
        folders << QDir(dialog->directory()).dirName();
        suffixes << dialog->defaultSuffix();
        dialog->reject();
      });
    };
    inspectAndCancel();
    window->findChild<QAction*>("SaveAs1")->trigger();
    inspectAndCancel();
    window->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(filters, (QStringList{"Tarvelo Calculatiuons (*.Tvl)", "All Files (*)",
                                   "Tarvelo Calculations (*.Tvl)", "All Files (*)"}));
    QCOMPARE(folders, (QStringList{"Movies", "Movies"}));
    QCOMPARE(suffixes, (QStringList{"Tvl", "Tvl"}));
    QCOMPARE(Get<QLabel>("LabInfo")->text(), QString());  // cancelled: nothing changes
    QCOMPARE(shown, QStringList());
    // The dialogs remember nothing in a settings file of the toolkit's.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty()) QVERIFY(!QFileInfo::exists(config + "/QtProject.conf"));
  }

  // Where the window goes on a screen: the layout's place when the frame fits, else moved the
  // least, never resized; a frame larger than the screen keeps its corner on it.
  void aWindowIsMovedOntoTheScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("corner");
    const QRect frame(258, 160, 494, 432);  // the layout's place, a frame of about this size
    QTest::newRow("fits") << frame << QRect(0, 0, 1024, 768) << QPoint(258, 160);
    QTest::newRow("640x480") << frame << QRect(0, 0, 640, 480) << QPoint(146, 48);
    QTest::newRow("640x480 with a panel above")
        << frame << QRect(0, 24, 640, 456) << QPoint(146, 48);
    QTest::newRow("1920x1080 at 200 %") << frame << QRect(0, 0, 960, 540) << QPoint(258, 108);
    QTest::newRow("a second screen to the right")
        << frame << QRect(1024, 0, 800, 600) << QPoint(1024, 160);
    QTest::newRow("taller than the screen") << frame << QRect(0, 0, 800, 400) << QPoint(258, 0);
    QTest::newRow("wider than the screen") << frame << QRect(10, 0, 320, 768) << QPoint(10, 160);
  }
  void aWindowIsMovedOntoTheScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, corner);
    QCOMPARE(tarvelo::gui::PlaceOnScreen(frame, available), corner);
  }

  // A file without an extension, chosen in the real open dialog, is opened as it is, not as
  // the name with ".Tvl" that the dialog makes of it.
  void theOpenDialogTakesAnExistingNameWithoutExtensionAsItIs() {
    const auto dialogsAreOurs = ExpectModal();
    window->SetSeams({RecordBoxes(), nullptr});
    QDir().mkdir("Movies");
    QFile file("Movies/plainname");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Calculate]\r\nVideoRate=777\r\n");
    file.close();
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      QTest::keyClicks(name, "plainname");
      QTest::keyClick(name, Qt::Key_Return);
    });
    window->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(Get<QLabel>("LabInfo")->text(), QString("plainname"));
    QCOMPARE(S().EdtVidRate.Text(), std::string("777"));
  }

  // A real box that no seam catches: the watchdog fails the test with the box's title and text
  // and closes the box, where it would otherwise hold the run until the time limit.
  void aBoxThatNoSeamCatchesFailsTheTestAndIsClosed() {
    window->SetSeams({nullptr, [](bool) { return std::optional<std::string>(); }});
    QEXPECT_FAIL("", "the watchdog fails the test on the box", Continue);
    QTest::mouseClick(Get("Button1"), Qt::LeftButton);
    // The watchdog's failure has used up the expected one, so these count.
    QCOMPARE(watchdog->Closed(), QStringList{"Tarvelo V1.09: Please add a Video Bit Rate"});
    QVERIFY(!QApplication::activeModalWidget());
  }

  void openingAFileShowsItsNameAndCalculates() {
    QFile file(folder->filePath("Summer \u00e9t\u00e9.Tvl"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[Calculate]\r\nVideoRate=700\r\nSoundRate=128\r\nTotalTime=90\r\n"
        "VideoCodec=DivX MPEG-5.00 Pro\r\n[Video]\r\nMovieType=High action, Lots of color\r\n"
        "Cartoon=False\r\nVariableBitRate=1-Pass\r\nPerformance/Quality=Slowest\r\n");
    file.close();
    const std::string path = QFile::encodeName(file.fileName()).toStdString();
    window->SetSeams({RecordBoxes(), [path](bool) { return std::optional<std::string>(path); }});
    window->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(shown, QStringList());
    QCOMPARE(Get<QLabel>("LabInfo")->text(), QString("Summer \u00e9t\u00e9.Tvl"));
    QCOMPARE(Edit("Edit11")->text(), QString("567 Mb"));
  }

  void exitClosesTheWindowAndWritesConfig() {
    TypeInto("EdtVidRate", "1500");
    window->findChild<QAction*>("Exit1")->trigger();
    QVERIFY(!window->isVisible());
    QFile config(folder->filePath("Config.ini"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().startsWith("[Calculate]\r\nVideoRate=1500\r\n"));
  }

  void theCloseBoxAlsoWritesConfigAndAFailureDoesNotKeepTheWindowOpen() {
    QVERIFY(QDir().mkdir(folder->filePath("Config.ini")));  // a folder where the file should be
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith("error: Unable to write to "));
    QVERIFY(shown[0].endsWith("Config.ini."));
  }
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
