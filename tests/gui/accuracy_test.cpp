// The view of the accuracy of finished files, with real widgets and real keys on the offscreen
// platform: it shows a folder's report as `tarvelo-calc --accuracy` prints it, the files left out
// and why, a folder without a file that counts or that cannot be read, and takes the keyboard.

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "WindowFixture.h"
#include "core/CalcFiles.h"
#include "core/Headless.h"
#include "fit/Accuracy.h"
#include "gui/AccuracyView.h"
#include "gui/Look.h"

using tarvelo::gui::AccuracyView;

namespace {

// The system's bytes for a path, as the core takes it.
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A calculation file as the window saves it: 128 kbit/s of sound for 90 minutes, at the video
// rate, with the size of its finished file as typed ("" for none).
void SaveMovie(const QString& path, const char* videoRate, const char* actualSize,
               const char* movieType) {
  tarvelo::Calculation c;
  tarvelo::TCalcState& s = c.form.State();
  s.EdtVidRate.Text = videoRate;
  s.SoundRate.Text = "128";
  s.EdtTime.Text = "90";
  s.EdtActSize.Text = actualSize;
  s.CmBxMovieType.Text = movieType;
  tarvelo::SaveCalcFile(s, Bytes(path));
}

// A movie type of the user's own, in Windows-1252 as the files hold it: "Film – café".
const char* const kOwnType = "Film \x96 caf\xE9";

QString Padded(const QString& text, int width) { return text.rightJustified(width, ' '); }

}  // namespace

class AccuracyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }

  void init() {
    watchdog = std::make_unique<tarvelo::gui::test::ModalWatchdog>();
    owner = std::make_unique<QWidget>();
    view = new AccuracyView(owner.get());
    folder = std::make_unique<QTemporaryDir>();
    // Of a movie type that the estimate does not know, the probable total of 1500 kbit/s is
    // 1084 Mb, of 700 kbit/s 553 Mb.
    SaveMovie(folder->filePath("a.Tvl"), "1500", "1192.4", kOwnType);               // x1.1
    SaveMovie(folder->filePath("b.Tvl"), "700", "553MB", kOwnType);                 // x1.0
    SaveMovie(folder->filePath("Am\u00E9lie.Tvl"), "700", "497700000B", kOwnType);  // x0.9
    SaveMovie(folder->filePath("d.Tvl"), "700", "", kOwnType);
    SaveMovie(folder->filePath("e.Tvl"), "700", "1.5 GB-ish", kOwnType);
  }
  void cleanup() {
    owner.reset();
    folder.reset();
    watchdog.reset();
  }

  // The table, the files left out and the spread, written out as the command line prints them,
  // are its output for the same files to the byte: the same figures, reasons, order and
  // groups, the movie type converted from the files' code page.
  void showsTheReportOfTheCommandLine() {
    view->ShowFolder(folder->path());
    std::vector<std::string> args = {"--accuracy"};
    std::string error;
    for (const std::string& file : tarvelo::CalculationFilesIn(Bytes(folder->path()), error))
      args.push_back(file);
    const auto cli = tarvelo::cli::test::RunCli(args);
    QCOMPARE(cli.status, 0);

    QString shown = "Probable      Actual    Error  File\n";
    QTreeWidget* table = Table();
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = table->topLevelItem(i);
      QCOMPARE(row->text(3), QFileInfo(row->toolTip(3)).fileName());
      for (int column = 0; column < 3; ++column)
        QVERIFY(row->textAlignment(column) & Qt::AlignRight);
      shown += Padded(row->text(0), 8) + Padded(row->text(1), 12) + Padded(row->text(2), 9) + "  " +
               row->toolTip(3) + "\n";
    }
    QTreeWidget* skipped = Skipped();
    for (int i = 0; i < skipped->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = skipped->topLevelItem(i);
      QCOMPARE(row->text(0), QFileInfo(row->toolTip(0)).fileName());
      shown += "skipped  " + row->toolTip(0) + ": " + row->text(1) + "\n";
    }
    shown += "\n" + Spread()->toPlainText() + "\n";
    QCOMPARE(shown, QString::fromStdString(cli.out));

    // The figures as worked out by hand, and the name of the file alone.
    QCOMPARE(table->topLevelItemCount(), 3);
    const QTreeWidgetItem* first = table->topLevelItem(0);
    QCOMPARE(QStringList({first->text(0), first->text(1), first->text(2), first->text(3)}),
             QStringList({"553 Mb", "497.7 Mb", "-10.0 %", "Am\u00E9lie.Tvl"}));
    QCOMPARE(skipped->topLevelItemCount(), 2);
    QVERIFY(Spread()->toPlainText().split('\n').contains(
        "By movie type \"Film \u2013 caf\u00E9\": 3 files, median x1.000, lowest x0.900, "
        "highest x1.100, middle half x0.950 to x1.050"));
  }

  // A folder shown after another leaves nothing of the first.
  void nothingThatCountsSaysSo_data() {
    QTest::addColumn<QStringList>("keep");
    QTest::newRow("no calculation file") << QStringList();
    QTest::newRow("none with an actual size") << QStringList{"d.Tvl"};
    QTest::newRow("none with a size that reads") << QStringList{"d.Tvl", "e.Tvl"};
  }
  void nothingThatCountsSaysSo() {
    QFETCH(QStringList, keep);
    view->ShowFolder(folder->path());
    QTemporaryDir other;
    for (const QString& name : keep)
      QVERIFY(QFile::copy(folder->filePath(name), other.filePath(name)));
    view->ShowFolder(other.path());
    QCOMPARE(Table()->topLevelItemCount(), 0);
    QCOMPARE(Skipped()->topLevelItemCount(), keep.size());
    QCOMPARE(Spread()->toPlainText(), QString::fromLatin1(tarvelo::kNothingCounts));
    QCOMPARE(view->Folder(), other.path());
  }

  void folderThatCannotBeReadShowsWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone"
                             << "No such file or directory";
    QTest::newRow("a file") << "a.Tvl"
                            << "Not a directory";
  }
  void folderThatCannotBeReadShowsWhy() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    view->show();
    view->ShowFolder(folder->path());
    view->ShowFolder(folder->filePath(name));
    QVERIFY(view->isVisible());
    QCOMPARE(Table()->topLevelItemCount(), 0);
    QCOMPARE(Skipped()->topLevelItemCount(), 0);
    QCOMPARE(Spread()->toPlainText(), "This folder cannot be read: " + reason + ".");
    QCOMPARE(view->Folder(), folder->filePath(name));
    QVERIFY(watchdog->Closed().isEmpty());
  }

  // Choose Folder by its access letter asks through the seam and shows the answer; no answer
  // leaves the view as it was.
  void chooseFolderByItsLetter() {
    QList<std::optional<QString>> answers = {folder->path(), std::nullopt};
    int asked = 0;
    view->SetAskFolder([&] { return answers.at(asked++); });
    QVERIFY(ShowActive());
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(asked, 1);  // a button's letter clicks it after its press is drawn
    QCOMPARE(view->Folder(), folder->path());
    QCOMPARE(Table()->topLevelItemCount(), 3);
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(asked, 2);
    QCOMPARE(view->Folder(), folder->path());
    QCOMPARE(Table()->topLevelItemCount(), 3);
  }

  // Tab goes round every control in order; each caption's letter reaches its control.
  void tabAndLettersReachEveryControl() {
    view->ShowFolder(folder->path());
    QVERIFY(ShowActive());
    Control("AccuracyFolder")->setFocus();
    QStringList order;
    for (int i = 0; i < 7; ++i) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order,
             QStringList({"AccuracyFolder", "ChooseFolder", "AccuracyTable", "AccuracySkipped",
                          "AccuracySpread", "CloseAccuracy", "AccuracyFolder"}));
    const std::pair<Qt::Key, const char*> letters[] = {{Qt::Key_E, "AccuracyTable"},
                                                       {Qt::Key_L, "AccuracySkipped"},
                                                       {Qt::Key_P, "AccuracySpread"}};
    for (const auto& [key, name] : letters) {
      QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
  }

  // Escape closes wherever the focus is, and so does Close by its letter.
  void escapeAndCloseHideTheView_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* name : {"AccuracyFolder", "ChooseFolder", "AccuracyTable", "AccuracySkipped",
                             "AccuracySpread", "CloseAccuracy"})
      QTest::newRow(name) << name << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+C") << "AccuracyTable" << int(Qt::Key_C) << int(Qt::AltModifier);
  }
  void escapeAndCloseHideTheView() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    view->ShowFolder(folder->path());
    QVERIFY(ShowActive());
    Control(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!view->isVisible());  // Close's letter clicks it after its press is drawn
  }

  // A screen reader names the tables and the texts and reads each row's cells.
  void screenReadersReadTheNamesAndTheRows() {
    view->ShowFolder(folder->path());
    QVERIFY(ShowActive());
    for (const char* name :
         {"AccuracyFolder", "AccuracyTable", "AccuracySkipped", "AccuracySpread"})
      QVERIFY2(!Control(name)->accessibleName().isEmpty(), name);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), 3);
    QStringList cells;
    for (int column = 0; column < 4; ++column)
      cells << table->tableInterface()->cellAt(0, column)->text(QAccessible::Name);
    QCOMPARE(cells, QStringList({"553 Mb", "497.7 Mb", "-10.0 %", "Am\u00E9lie.Tvl"}));
  }

 private:
  bool ShowActive() {
    view->show();
    view->activateWindow();
    return QTest::qWaitForWindowActive(view);
  }
  QWidget* Control(const QString& name) {
    auto* control = view->findChild<QWidget*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
  }
  QTreeWidget* Table() { return view->findChild<QTreeWidget*>("AccuracyTable"); }
  QTreeWidget* Skipped() { return view->findChild<QTreeWidget*>("AccuracySkipped"); }
  QTextEdit* Spread() { return view->findChild<QTextEdit*>("AccuracySpread"); }

  std::unique_ptr<tarvelo::gui::test::ModalWatchdog> watchdog;
  std::unique_ptr<QWidget> owner;  // the main window's place
  AccuracyView* view = nullptr;    // owned by `owner`
  std::unique_ptr<QTemporaryDir> folder;
};

QTEST_MAIN(AccuracyTest)
#include "accuracy_test.moc"
