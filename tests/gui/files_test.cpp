// The window and tarvelo-calc write one format: for a generated file opened in the window and
// given to `tarvelo-calc --save`, the window's Save As and the command line write the same
// bytes, into a new file or over an existing one; the command line writes nothing where the
// window's Calculate stopped on a box; and the written file, opened in a fresh window, shows the
// figures that the command line printed.

#include <QAction>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Random.h"
#include "TempFolder.h"
#include "WindowFixture.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

using tarvelo::cli::test::CliResult;
using tarvelo::cli::test::JsonField;
using tarvelo::cli::test::RunCli;
using tarvelo::test::Random;
using tarvelo::test::ReadBytes;
using tarvelo::test::WriteBytes;

namespace {

// A value that a user would pick: mostly the box's own list, sometimes text of one's own.
std::string Pick(Random& r, const tarvelo::TComboBox& box) {
  const std::vector<std::string>& items = box.Items();
  if (items.empty() || r.OneIn(8)) return r.OneIn(2) ? "" : "own text";
  return r.Pick(items);
}

std::string Number(Random& r) {
  if (r.OneIn(12)) return r.OneIn(2) ? "" : "12a";  // Calculate stops on these
  return std::to_string(r.Below(3000));
}

struct Input {
  std::string bytes;
  bool old;  // one value per line, opened with Open Old
};

// A calculation file: every section and key, some left out, with values of the boxes' lists.
Input CalculationFile(Random& r, const tarvelo::TCalcState& s) {
  const auto line = [&](const char* key, const std::string& value) {
    return r.OneIn(10) ? std::string() : std::string(key) + "=" + value + "\r\n";
  };
  const std::vector<std::string> kHertz = {"44800", "44100", "22050", "11025", "48000"};
  const std::vector<std::string> kModes = {"Dolby 5.1", "Stereo", "Mono", "stereo"};
  const std::vector<std::string> kSizes = {"720*576", "640*352", "320*288", "800*600"};
  const std::vector<std::string> kFrames = {"29.97", "25", "20", "30"};
  std::string f = "[Calculate]\r\n" + line("VideoRate", Number(r)) + line("SoundRate", Number(r)) +
                  line("TotalTime", Number(r)) +
                  line("ActualFileSize", r.OneIn(3) ? "" : std::to_string(r.Below(900))) +
                  line("VideoCodec", Pick(r, s.CBoxCodec));
  f += "[Audio]\r\n" + line("KiloHertz", r.Pick(kHertz)) + line("SoundMode", r.Pick(kModes)) +
       line("CommmonSOundSettings", Pick(r, s.CmbBxComSound)) +
       line("SoundCodec", Pick(r, s.CBoxAudio));
  const bool cartoon = r.OneIn(3);
  f += "[Video]\r\n" + line("Resolution", r.Pick(kSizes)) +
       line("MovieType", Pick(r, s.CmBxMovieType)) + line("Cartoon", cartoon ? "True" : "False") +
       line("MovieSource", Pick(r, s.CmBxSource)) + line("FrameRate", r.Pick(kFrames)) +
       line("VariableBitRate", Pick(r, s.CmbBxVariable)) +
       line("Performance/Quality", Pick(r, s.CmbPerformance)) +
       line("MinQuantizer", Pick(r, s.CmBxMinQuant)) +
       line("MaxQuantizer", Pick(r, s.CmBxMaxQuant)) +
       line("MinReact/Average", Pick(r, s.CmBxMinReact)) +
       line("MaxReact/Average", Pick(r, s.CmBxMaxReact)) +
       line("MinRateControl", Pick(r, s.CmBxRateControl)) +
       line("MaxKeyFrame", Pick(r, s.CmBxMaxKeyInterval));
  return {f, false};
}

// An old file: up to 21 lines in their fixed order.
Input OldFile(Random& r, const tarvelo::TCalcState& s) {
  const std::vector<std::string> lines = {
      Pick(r, s.CBoxCodec),
      Number(r),
      Number(r),
      Number(r),
      r.Pick(std::vector<std::string>{"44800", "44100", "22050", "11025", ""}),
      r.Pick(std::vector<std::string>{"Dolby 5.1", "Stereo", "Mono", ""}),
      r.Pick(std::vector<std::string>{"720*576", "640*352", "320*288", ""}),
      r.Pick(std::vector<std::string>{"29.97", "25", "20", ""}),
      r.Pick(std::vector<std::string>{"High Action", "Low Action", ""}),
      r.OneIn(3) ? "" : std::to_string(r.Below(900)),
      Pick(r, s.CmbPerformance),
      r.Pick(std::vector<std::string>{"Cartoon", "Movie", ""}),
      Pick(r, s.CmbBxComSound),
      Pick(r, s.CmBxSource),
      Pick(r, s.CmbBxVariable),
      Pick(r, s.CmBxMinQuant),
      Pick(r, s.CmBxMaxQuant),
      Pick(r, s.CmBxMinReact),
      Pick(r, s.CmBxMaxReact),
      Pick(r, s.CmBxRateControl),
      Pick(r, s.CmBxMaxKeyInterval)};
  std::string f;
  const std::size_t count = r.OneIn(4) ? r.Below(lines.size()) : lines.size();
  for (std::size_t i = 0; i < count; ++i) f += lines[i] + "\r\n";
  return {f, true};
}

// What Save As finds in place before it writes: nothing, or a file of the user's own lines.
std::optional<std::string> FormerTarget(Random& r) {
  if (r.OneIn(2)) return std::nullopt;
  return "; notes\r\n[Video]\r\nMovieType=old\r\nMine=1\r\n[Other]\r\nx=y\r\n";
}

// The JSON form of the window's texts, as --json writes plain ASCII texts.
QString Json(const QString& text) { return "\"" + text + "\""; }

}  // namespace

class FilesTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void cleanup() { Close(); }

  void saveAsAndTheCommandLineWriteTheSameBytes() {
    tarvelo::test::TempFolder files;
    int written = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Random r(seed);
      QVERIFY(Open());
      const Input input = r.OneIn(3) ? OldFile(r, S()) : CalculationFile(r, S());
      const std::string in = files.Path("in" + std::to_string(seed));
      const std::string byWindow = files.Path("window" + std::to_string(seed) + ".Tvl");
      const std::string byCli = files.Path("cli" + std::to_string(seed) + ".Tvl");
      WriteBytes(in, input.bytes);
      const std::optional<std::string> former = FormerTarget(r);
      if (former) WriteBytes(byWindow, *former), WriteBytes(byCli, *former);
      const QByteArray context = QString("seed %1, %2 file:\n%3")
                                     .arg(seed)
                                     .arg(input.old ? "old" : "calculation")
                                     .arg(QString::fromStdString(input.bytes))
                                     .toUtf8();

      // The window: Open (or Open Old), which calculates, then Save As.
      std::string asked = in;
      window->SetSeams({RecordBoxes(), [&](bool) { return std::optional<std::string>(asked); }});
      window->findChild<QAction*>(input.old ? "OpenOld1" : "Open1")->trigger();
      const bool stopped = !shown.isEmpty();
      const QStringList afterOpen = shown;
      asked = byWindow;
      window->findChild<QAction*>("SaveAs1")->trigger();
      QVERIFY2(shown == afterOpen, context);  // the save itself shows nothing

      std::vector<std::string> args = {"--json", in, "--save", byCli};
      if (input.old) args.insert(args.begin(), "--old");
      const CliResult cli = RunCli(args);
      if (stopped) {
        QVERIFY2(cli.status == 1, context);
        QVERIFY2(former ? ReadBytes(byCli) == *former : !QFile::exists(byCli.c_str()), context);
        Close();
        continue;
      }
      QVERIFY2(cli.status == 0, (cli.out + cli.err + "\n").c_str() + context);
      QVERIFY2(ReadBytes(byCli) == ReadBytes(byWindow), context);
      ++written;

      // The written file in a fresh window: the figures the command line printed.
      Close();
      QVERIFY(Open());
      asked = byCli;
      window->SetSeams({RecordBoxes(), [&](bool) { return std::optional<std::string>(asked); }});
      window->findChild<QAction*>("Open1")->trigger();
      QVERIFY2(shown.isEmpty(), context);
      const QStringList texts = ResultTexts();
      const QStringList printed = {QString::fromStdString(JsonField(cli.out, "status")),
                                   QString::fromStdString(JsonField(cli.out, "video")),
                                   QString::fromStdString(JsonField(cli.out, "audio")),
                                   QString::fromStdString(JsonField(cli.out, "total")),
                                   QString::fromStdString(JsonField(cli.out, "probable_video")),
                                   QString::fromStdString(JsonField(cli.out, "probable_audio")),
                                   QString::fromStdString(JsonField(cli.out, "probable_total")),
                                   QString::fromStdString(JsonField(cli.out, "cd_size")),
                                   QString::fromStdString(JsonField(cli.out, "options"))};
      const QStringList shownInWindow = {
          "[" + Json(texts[1]) + "," + Json(texts[0]) + "," + Json(texts[2]) + "]",
          Json(texts[3]),
          Json(texts[4]),
          Json(texts[5]),
          Json(texts[6]),
          Json(texts[7]),
          Json(texts[8]),
          Json(texts[9]),
          Json(Edit("EdtCLI")->text())};
      QCOMPARE(shownInWindow, printed);
      Close();
    }
    // The generator reaches both outcomes.
    QVERIFY2(written >= 15 && written < 60, QByteArray::number(written));
  }
};

QTEST_MAIN(FilesTest)
#include "files_test.moc"
