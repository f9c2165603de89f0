// Tools, Fit to Disc: reached by its keys, answered before anything is applied, OK as the
// user's own typing of the rate and Enter, Cancel and Escape as nothing at all; no OK where no
// rate fits; and, for generated calculations, discs, margins, movies that share the disc and
// finished files, the rate and the room that tarvelo-calc --fit --together gives on the same
// saved files.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Random.h"
#include "TempFolder.h"
#include "WindowFixture.h"
#include "core/CalcFiles.h"
#include "fit/Accuracy.h"
#include "fit/Fit.h"
#include "gui/AccuracyView.h"
#include "gui/FitDialog.h"
#include "gui/Look.h"

using tarvelo::cli::test::CliResult;
using tarvelo::cli::test::JsonField;
using tarvelo::cli::test::Lines;
using tarvelo::cli::test::RunCli;
using tarvelo::gui::FitDialog;
using tarvelo::test::Random;
using tarvelo::test::TempFolder;
using tarvelo::test::WriteBytes;

namespace {

QDialogButtonBox* Buttons(QDialog& d) { return d.findChild<QDialogButtonBox*>("FitButtons"); }
QPushButton* Ok(QDialog& d) { return Buttons(d)->button(QDialogButtonBox::Ok); }
QString Result(QDialog& d) { return d.findChild<QLabel*>("FitResult")->text(); }

// Replaces the target's text as a user does: select all of it, type.
void TypeTarget(QDialog& d, const QString& text) {
  auto* target = d.findChild<QComboBox*>("FitTarget");
  target->setFocus();
  QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(target, Qt::Key_Backspace);
  else
    QTest::keyClicks(target, text);
}

void TypeMargin(QDialog& d, const QString& text) {
  auto* margin = d.findChild<QLineEdit*>("FitMargin");
  margin->setFocus();
  margin->selectAll();
  QTest::keyClicks(margin, text);
}

// The rate, the room and the limit that the dialog shows, as text; nothing when it shows none.
struct Shown {
  QString rate, spare, limit;
  bool calibrated = false;
};
std::optional<Shown> ShownFit(QDialog& d) {
  static const QRegularExpression fit(
      QStringLiteral("^Video rate (\\d+) kbit/s; fits: (-?[\\d.]+) Mb to spare of ([\\d.]+) Mb"
                     "( as calibrated)?\\.$"));
  const QRegularExpressionMatch m = fit.match(Result(d));
  if (!m.hasMatch()) return std::nullopt;
  return Shown{m.captured(1), m.captured(2), m.captured(3), m.hasCaptured(4)};
}

// A calculation file of the kind people fit: mostly 1-Pass with a play time, sometimes not; half
// of them (of finished ones three in four) of one usual codec and movie type, so that finished
// files of its kind come together.
// A finished one records an actual size near what its rates ask for, and now and then a slip.
std::string GeneratedCalculation(Random& r, const tarvelo::TCalcState& s, bool finished) {
  const auto pick = [&](const tarvelo::TComboBox& box) { return r.Pick(box.Items()); };
  const std::vector<std::string> usual = {"90", "45.5", "120", "200"};
  const std::vector<std::string> times = {"3", "4.9", "0", "", "-5", "1e9"};
  const std::vector<std::string> sounds = {"128", "96", "224", "32", "", "x"};
  const std::string mode = r.OneIn(8) ? pick(s.CmbBxVariable) : "1-Pass";
  const std::int64_t rate = r.Below(3000);
  const std::string sound = r.Pick(sounds);
  const std::string time = r.OneIn(6) ? r.Pick(times) : r.Pick(usual);
  const bool usualKind = finished ? !r.OneIn(4) : r.OneIn(2);
  std::string f = "[Calculate]\r\nVideoRate=" + std::to_string(rate) + "\r\nSoundRate=" + sound +
                  "\r\nTotalTime=" + time +
                  "\r\nVideoCodec=" + (usualKind ? "DivX MPEG-5.00 Pro" : pick(s.CBoxCodec)) +
                  "\r\n";
  if (finished) {
    double asked = 100 + r.Below(800);
    if (const double seconds = std::atof(time.c_str()) * 60;
        seconds > 0 && seconds < 1e6 && std::atoi(sound.c_str()) > 0)
      asked = (static_cast<double>(rate) + std::atoi(sound.c_str())) * seconds / 8000;
    const double size =
        asked * (0.94 + 0.12 * static_cast<double>(r.Below(1001)) / 1000) * (r.OneIn(6) ? 2 : 1);
    f += "ActualFileSize=" + std::to_string(size) + "\r\n";
  }
  f += "[Audio]\r\nKiloHertz=" + r.Pick(std::vector<std::string>{"44100", "48000", "22050"}) +
       "\r\nSoundMode=" + r.Pick(std::vector<std::string>{"Stereo", "Mono", "Dolby 5.1"}) +
       "\r\n[Video]\r\nResolution=" +
       r.Pick(std::vector<std::string>{"720*576", "640*352", "320*288"}) +
       "\r\nMovieType=" + (usualKind ? "High action, Lots of color" : pick(s.CmBxMovieType)) +
       "\r\nFrameRate=" + r.Pick(std::vector<std::string>{"29.97", "25", "20"}) +
       "\r\nVariableBitRate=" + mode + "\r\n";
  return f;
}

}  // namespace

class FitTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

  // Opens Tools, Fit to Disc with Ctrl+F and runs `drive` on the dialog in place of its exec();
  // drive returns the dialog's result. Whether the dialog came.
  bool RunFit(const std::function<int(QDialog&)>& drive) {
    bool came = false;
    window->SetDialogSeam([&](QDialog& d) {
      came = qobject_cast<FitDialog*>(&d) != nullptr;
      d.show();
      if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
      const int result = drive(d);
      d.hide();
      return result;
    });
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    window->SetDialogSeam(nullptr);
    return came;
  }

  QString StateText() { return QString::fromLatin1(tarvelo::CalcFileText(S()).c_str()); }

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  // The menus of old keep their captions; the new one stands between them with its own letter.
  void theToolsMenuStandsBesideTheMenusOfOld() {
    QStringList menus;
    for (QAction* a : window->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, QStringList({"&File", "&Tools", "&Help"}));
    auto* fit = window->findChild<QAction*>("FitToDisc1");
    QVERIFY(fit);
    QCOMPARE(fit->text(), QString("&Fit to Disc..."));
    QCOMPARE(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(RunFit([](QDialog&) { return int(QDialog::Rejected); }));
    auto* accuracy = window->findChild<QAction*>("Accuracy1");
    QVERIFY(accuracy);
    QCOMPARE(accuracy->text(), QString("&Accuracy of Finished Files..."));
    accuracy->trigger();
    auto* view = window->findChild<tarvelo::gui::AccuracyView*>("AccuracyView");
    QVERIFY(view && view->isVisible());
  }

  // "1:40" in Total Time is read as 1 minute, as the window reads it: the fit then offers a
  // rate no encoder can spend, and says so above OK, which stays allowed.
  void anAnswerThatCannotBeRightIsWarnedAboveOk() {
    TypeInto("EdtVidRate", "1500");
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", "1:40");
    QString warnings;
    bool okEnabled = false, shown = false;
    QVERIFY(RunFit([&](QDialog& d) {
      auto* label = d.findChild<QLabel*>("FitWarnings");
      shown = label && label->isVisible();
      warnings = label ? label->text() : QString();
      okEnabled = Ok(d)->isEnabled();
      return int(QDialog::Rejected);
    }));
    QVERIFY(shown);
    QVERIFY(okEnabled);
    const QStringList lines = warnings.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("The video rate ") && lines[0].contains("more than the 1.5"),
             qPrintable(warnings));
    QCOMPARE(lines[1], QString("The play time \"1:40\" is read as 1 minute: type the minutes "
                               "alone, as a decimal number."));
    QVERIFY2(lines[2].startsWith("The play time of 1 minute is under five minutes"),
             qPrintable(warnings));
  }

  // A size of one's own stands after the discs and fits as --fit fits its name; written while
  // the window is open, it is read as the dialog opens.
  void aSizeOfOnesOwnIsOfferedAfterTheDiscs() {
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/tarvelo";
    QVERIFY(QDir().mkpath(folder));
    const std::string file = (folder + "/sizes.ini").toStdString();
    tarvelo::test::WriteBytes(file, "[Sizes]\r\nmail=25MB\r\n");
    // Gone again however the test ends, so that the other tests see the discs alone.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> gone(
        &file, [](const std::string* f) { std::filesystem::remove(*f); });
    TypeInto("EdtVidRate", "1500");
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", "12");
    std::optional<Shown> fit;
    QString item;
    QVERIFY(RunFit([&](QDialog& d) {
      auto* target = d.findChild<QComboBox*>("FitTarget");
      item = target->itemText(target->count() - 1);
      target->setFocus();
      while (target->currentIndex() < target->count() - 1) QTest::keyClick(target, Qt::Key_Down);
      fit = ShownFit(d);
      if (!fit) qWarning() << Result(d);
      return int(QDialog::Rejected);
    }));
    QCOMPARE(item, QString::fromUtf8("mail \u2013 a size of your own, 25.0 Mb, 23.8 MiB"));
    QVERIFY(fit);
    const CliResult cli = RunCli({"--json", "--fit", "25MB", "SoundRate=128", "TotalTime=12"});
    QCOMPARE(fit->rate.toStdString(), JsonField(cli.out, "fit_rate"));
    QCOMPARE(fit->spare.toStdString(), JsonField(cli.out, "spare_mb"));
  }

  // A CD sold as "700 MB" at 128 kbit/s for 90 minutes: 922, where what the rates ask decides,
  // found and shown before OK, and OK leaves the window as typing 922 and pressing Enter leaves
  // it.
  void okIsTheRateTypedAndEnter() {
    FillExample();
    QVERIFY(RunFit([](QDialog& d) {
      const std::optional<Shown> fit = ShownFit(d);
      if (!fit || fit->rate != "922" || fit->spare != "0.0" || fit->limit != "737.28") {
        qWarning() << Result(d);
        return int(QDialog::Rejected);
      }
      QTest::mouseClick(Ok(d), Qt::LeftButton);
      return d.result();
    }));
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString("922"));
    const QString state = StateText();
    const QStringList results = ResultTexts();
    const QString options = Edit("EdtCLI")->text();

    Close();
    QVERIFY(Open());
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", "90");
    TypeInto("EdtVidRate", "922");
    Key(Qt::Key_Return);
    QCOMPARE(StateText(), state);
    QCOMPARE(ResultTexts(), results);
    QCOMPARE(Edit("EdtCLI")->text(), options);
  }

  void cancelAndEscapeChangeNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
  }
  void cancelAndEscapeChangeNothing() {
    QFETCH(bool, escape);
    FillExample();
    Key(Qt::Key_Return);
    const QString state = StateText();
    const QStringList results = ResultTexts();
    QVERIFY(RunFit([&](QDialog& d) {
      TypeTarget(d, "dvd5");
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        QTest::mouseClick(Buttons(d)->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return d.result();
    }));
    QCOMPARE(StateText(), state);
    QCOMPARE(ResultTexts(), results);
  }

  // Where no rate fits or the rate counts for nothing, the dialog says why and offers no OK.
  void noOkWithoutARate_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("why");
    QTest::newRow("quality-based") << "1-Pass Quality-based"
                                   << "90"
                                   << "cd700"
                                   << ""
                                   << "the video rate counts for nothing";
    QTest::newRow("second pass") << "2-Pass Second Pass"
                                 << "90"
                                 << "cd700"
                                 << ""
                                 << "the video rate counts for nothing";
    QTest::newRow("too small") << "1-Pass"
                               << "90"
                               << "20MB"
                               << ""
                               << "No video rate fits in 20 Mb";
    QTest::newRow("no room") << "1-Pass"
                             << "90"
                             << "cd700"
                             << "100%"
                             << "leaves no room";
    QTest::newRow("no size") << "1-Pass"
                             << "90"
                             << "a lot"
                             << ""
                             << "no disc or size";
    QTest::newRow("no margin") << "1-Pass"
                               << "90"
                               << "cd700"
                               << "2 parsecs"
                               << "no size or share";
    QTest::newRow("no play time") << "1-Pass"
                                  << "0"
                                  << "cd700"
                                  << ""
                                  << "play time above zero";
  }
  void noOkWithoutARate() {
    QFETCH(QString, mode);
    QFETCH(QString, time);
    QFETCH(QString, target);
    QFETCH(QString, margin);
    QFETCH(QString, why);
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", time);
    S().CmbBxVariable.Text = mode.toStdString();
    QString shown;
    bool okEnabled = true;
    QVERIFY(RunFit([&](QDialog& d) {
      TypeTarget(d, target);
      TypeMargin(d, margin);
      shown = Result(d);
      okEnabled = Ok(d)->isEnabled();
      QTest::keyClick(&d, Qt::Key_Return);  // Enter presses no OK that is not offered
      return d.result();
    }));
    QVERIFY2(shown.startsWith("No rate: ") && shown.contains(why), qPrintable(shown));
    QVERIFY(!okEnabled);
    QCOMPARE(Combo("EdtVidRate")->currentText(), QString());
  }

  // What the dialog learned and applied: the like files, an outlier and a two-pass file named
  // with their reasons, the outlier used once kept, and a long list cut short.
  void theDialogNamesTheFilesItLearnedFrom() {
    TempFolder finished;
    const auto save = [&](const std::string& name, std::vector<std::string> settings) {
      settings.insert(settings.begin(), {"--save", finished.Path(name), "VideoRate=900",
                                         "SoundRate=128", "TotalTime=90"});
      QCOMPARE(RunCli(settings).status, 0);
    };
    for (int i = 10; i < 23; ++i)
      save("f" + std::to_string(i) + ".Tvl", {"ActualFileSize=" + std::to_string(690 + i)});
    save("slip.Tvl", {"ActualFileSize=1.5GB"});
    save("two.Tvl", {"ActualFileSize=700", "VariableBitRate=2-Pass Second Pass"});
    FillExample();
    QString learned, held, kept;
    QVERIFY(RunFit([&](QDialog& d) {
      static_cast<FitDialog&>(d).LearnFrom(QString::fromStdString(finished.Path()));
      learned = d.findChild<QLabel*>("FitLearned")->text();
      held = d.findChild<QLabel*>("FitHeld")->text();
      auto* keep = d.findChild<QCheckBox*>("FitKeepOutliers");
      keep->setFocus();
      QTest::keyClick(keep, Qt::Key_Space);
      kept = d.findChild<QLabel*>("FitHeld")->text();
      return int(QDialog::Rejected);
    }));
    QVERIFY2(learned.contains("\nOutliers: slip.Tvl (its size is 116.2 % above the 693.9 Mb that "
                              "its rates ask for: the encoder did not follow the rate, or the "
                              "size is a slip).\nLeft out: two.Tvl (the encoder mode \"2-Pass "
                              "Second Pass\" makes no estimate"),
             qPrintable(learned));
    const QString kind = "DivX MPEG-5.00 Pro, 1-Pass, High action, Lots of color";
    QVERIFY2(held.endsWith("\nLike files: 13 of 13 files share " + kind +
                           ".\nUsed: f10.Tvl, f11.Tvl, f12.Tvl, f13.Tvl, f14.Tvl, f15.Tvl, "
                           "f16.Tvl, f17.Tvl, f18.Tvl, f19.Tvl, and 3 more."),
             qPrintable(held));
    QVERIFY2(kept.contains("\nLike files: 14 of 14 files share " + kind + ".\nUsed: "),
             qPrintable(kept));
  }

  // A finished movie dropped on Actual File Size gives its size as the user would type it; a
  // folder, or several files, are no finished movie.
  void aFinishedFileDroppedOnActualFileSizeGivesItsSize() {
    TempFolder files;
    WriteBytes(files.Path("movie.avi"), std::string(123457, 'x'));
    WriteBytes(files.Path("other.avi"), "y");
    const auto drop = [&](const QList<QUrl>& urls) {
      QLineEdit* box = Edit("EdtActSize");
      QMimeData data;
      data.setUrls(urls);
      const QPoint at = box->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box, &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box, &dropped);
      return true;
    };
    const QUrl movie = QUrl::fromLocalFile(QString::fromStdString(files.Path("movie.avi")));
    QVERIFY(!drop({QUrl::fromLocalFile(QString::fromStdString(files.Path()))}));
    QVERIFY(!drop({movie, QUrl::fromLocalFile(QString::fromStdString(files.Path("other.avi")))}));
    QCOMPARE(S().EdtActSize.Text(), std::string());
    QVERIFY(drop({movie}));
    QCOMPARE(S().EdtActSize.Text(), std::string("123457 B"));
    QCOMPARE(tarvelo::ActualBytes(S().EdtActSize.Text()), std::optional<double>(123457));
  }

  // For generated calculations: the dialog, driven through its widgets, and tarvelo-calc --fit
  // --together on the same saved files find the same rate, limit and room, or both none.
  void theDialogAndTheCommandLineFitAlike() {
    TempFolder files;
    int fitted = 0, calibrated = 0, shared = 0, like = 0;
    const std::vector<QString> typedTargets = {"cd650",  "CD800",   "dvd5",         "700", "4.7GB",
                                               "700MiB", "1000 MB", "123.456789MB", "300"};
    const std::vector<QString> margins = {"", "", "1%", "2.5 %", "10MB", "5MiB", "700MB"};
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Random r(seed);
      Close();
      QVERIFY(Open());
      const std::string tag = std::to_string(seed);
      const std::string own = files.Path("own" + tag + ".Tvl");
      WriteBytes(own, GeneratedCalculation(r, S(), false));
      std::vector<std::string> sharing;
      for (std::size_t i = r.OneIn(2) ? 0 : 1 + r.Below(2); i > 0; --i) {
        sharing.push_back(files.Path("share" + tag + "-" + std::to_string(i) + ".Tvl"));
        WriteBytes(sharing.back(), GeneratedCalculation(r, S(), false));
      }
      std::optional<std::string> finished;
      if (r.OneIn(2)) {
        finished = files.Path("finished" + tag);
        QDir().mkdir(QString::fromStdString(*finished));
        for (std::size_t i = 1 + r.Below(9); i > 0; --i)
          WriteBytes(*finished + "/f" + std::to_string(i) + ".Tvl",
                     GeneratedCalculation(r, S(), !r.OneIn(5)));
      }
      // The disc: a typed one, or one of the list by the arrow keys.
      const bool typed = r.OneIn(2);
      const QString target = typed ? r.Pick(typedTargets) : QString();
      const std::size_t downs = r.Below(4);
      const std::string disc = typed
                                   ? target.toStdString()
                                   : tarvelo::Media()[1 + downs].name;  // the list starts at cd700
      const QString margin = r.Pick(margins);
      const bool keepOutliers = finished && r.OneIn(3);

      std::string asked = own;
      window->SetSeams({RecordBoxes(), [&](bool) { return std::optional<std::string>(asked); }});
      window->findChild<QAction*>("Open1")->trigger();
      std::optional<Shown> fit;
      QString result, held;
      QVERIFY(RunFit([&](QDialog& d) {
        auto* dialog = static_cast<FitDialog*>(&d);
        if (typed) {
          TypeTarget(d, target);
        } else {
          d.findChild<QComboBox*>("FitTarget")->setFocus();
          for (std::size_t i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        if (!margin.isEmpty()) TypeMargin(d, margin);
        if (!sharing.empty()) {
          QStringList names;
          for (const std::string& f : sharing) names << QString::fromStdString(f);
          dialog->AddFiles(names);
        }
        if (finished) {
          dialog->LearnFrom(QString::fromStdString(*finished));
          // A folder that teaches nothing says so, and the fit goes on without it, where the
          // command line stops.
          if (d.findChild<QLabel*>("FitLearned")->text().endsWith("Nothing learned."))
            finished.reset();
          if (keepOutliers) {
            auto* keep = d.findChild<QCheckBox*>("FitKeepOutliers");
            keep->setFocus();
            QTest::keyClick(keep, Qt::Key_Space);
          }
        }
        fit = ShownFit(d);
        result = Result(d);
        held = d.findChild<QLabel*>("FitHeld")->text();
        return int(QDialog::Rejected);
      }));

      std::vector<std::string> args = {"--json", "--fit", disc, "--together", own};
      args.insert(args.end(), sharing.begin(), sharing.end());
      if (!margin.isEmpty()) args.insert(args.begin() + 3, {"--margin", margin.toStdString()});
      if (finished) args.insert(args.begin() + 1, {"--calibration", *finished});
      if (finished && keepOutliers) args.insert(args.begin() + 1, "--keep-outliers");
      const CliResult cli = RunCli(args);
      const std::vector<std::string> lines = Lines(cli.out);
      const std::string last = lines.empty() ? "" : lines.back();
      const QByteArray context = QString("seed %1: %2\ndialog: %3\ncli (%4): %5%6")
                                     .arg(seed)
                                     .arg(QString::fromStdString([&] {
                                       std::string a;
                                       for (const auto& x : args) a += x + " ";
                                       return a;
                                     }()))
                                     .arg(result)
                                     .arg(cli.status)
                                     .arg(QString::fromStdString(cli.out))
                                     .arg(QString::fromStdString(cli.err))
                                     .toUtf8();
      const bool cliFits = cli.status == 0 && JsonField(last, "fit_rate") != "<missing>";
      QVERIFY2(fit.has_value() == cliFits, context);
      if (!fit) continue;
      QVERIFY2(fit->rate.toStdString() == JsonField(last, "fit_rate"), context);
      QVERIFY2(fit->limit.toStdString() ==
                   (JsonField(last, "decided_by") == "\"rates\""
                        ? tarvelo::LimitText(std::stoll(JsonField(last, "limit_bytes")))
                        : JsonField(last, "limit_mb")),
               context);
      QVERIFY2(fit->spare.toStdString() == JsonField(last, "spare_mb"), context);
      QVERIFY2(fit->calibrated == finished.has_value(), context);
      if (fit->calibrated) {
        // The files learned from, and why those: the same words as the command line's.
        const QString why = QString::fromStdString(JsonField(last, "why")).mid(1).chopped(1);
        QString used = QString::fromStdString(JsonField(last, "used"));
        used = used.mid(1).chopped(1).remove('"').replace(",", ", ");
        QVERIFY2(held.contains("\nLike files: " + why + ".\nUsed: " + used + "."),
                 context + held.toUtf8());
        // What the fit held against the disc: what the rates ask times the applied ratio, in
        // the command line's words, or of ratios alone the next step times it.
        const QString applied = QString::number(std::stod(JsonField(last, "applied")), 'f', 3);
        const QString expected =
            JsonField(last, "basis") == "\"rates\""
                ? "Held against the disc, in Mb of 1,000,000 bytes: " +
                      QString::fromStdString(JsonField(last, "held")).mid(1).chopped(1) + "; x" +
                      applied + " ("
                : "Held against the disc: the next step of the probable total, " +
                      QString::fromStdString(JsonField(last, "next_step_mb")) + " Mb, times x" +
                      applied + " (";
        QVERIFY2(held.startsWith(expected), context + held.toUtf8());
        like += JsonField(last, "like") == "true" ? 1 : 0;
      }
      ++fitted;
      calibrated += fit->calibrated ? 1 : 0;
      shared += sharing.empty() ? 0 : 1;
    }
    // The generator reaches fits of each kind, and cases without one.
    QVERIFY2(fitted >= 15 && fitted < 60 && calibrated >= 3 && like >= 1 && shared >= 4,
             qPrintable(QString("%1 %2 %3 %4").arg(fitted).arg(calibrated).arg(like).arg(shared)));
  }
};

QTEST_MAIN(FitTest)
#include "fit_test.moc"
