// What a calibration learns from finished files: the like files of the fitted movie's kind or
// all of them, the outliers it leaves out and names, the files it skips, and the calibration file
// that keeps it all; then the fit's words where the calibration stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "CalibratedJudge.h"
#include "CliRun.h"
#include "Random.h"
#include "RatesOracle.h"
#include "SavedMovies.h"
#include "SkipMarks.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "fit/Calibration.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names
using tarvelo::test::TempFolder;
using tarvelo::test::WriteBytes;

const Kind kHigh{"DivX MPEG-5.00 Pro", "1-Pass", "High action, Lots of color", false};
const Kind kLow{"DivX MPEG-5.00 Pro", "1-Pass", "Low action, Low movement", false};
const Kind kHighShort{"DivX MPEG-5.00 Pro", "1-Pass", "High action, Lots of color", true};

// A finished file whose size is `off` away from what its rates ask for (0: as asked).
FinishedFile File(const char* name, std::optional<Kind> kind, double ratio, double off = 0) {
  FinishedFile f;
  f.name = name;
  f.kind = std::move(kind);
  f.ratio = ratio;
  f.actualMb = 100 * ratio;
  f.askedMb = f.actualMb / (1 + off);
  return f;
}

// A finished file whose size is `ratio` times what its rates ask for, 99 Mb of streams and 1 Mb
// for the container, and as far from its probable total.
FinishedFile Taught(const char* name, std::optional<Kind> kind, double ratio) {
  FinishedFile f = File(name, std::move(kind), ratio);
  f.askedMb = 99;
  f.containerMb = 1;
  return f;
}

// The same of a calibration file of ratios alone, which records no rates.
FinishedFile RatioAlone(const char* name, double ratio) {
  FinishedFile f = File(name, std::nullopt, ratio);
  f.askedMb.reset();
  return f;
}

// What a fit learns of a file: its size against what its rates ask with the container, or,
// where no file records its rates, against its probable total.
double LearnedRatio(const FinishedFile& f, bool onRates) {
  return onRates ? f.actualMb / (*f.askedMb + f.containerMb.value_or(0)) : f.ratio;
}

// A finished file of one movie recorded at a rate, whose rates ask for askedMb.
FinishedFile Recorded(const char* name, const Kind& kind, const char* movie, std::int32_t rate,
                      double askedMb, double actualMb) {
  FinishedFile f;
  f.name = name;
  f.kind = kind;
  f.recording = Recording{movie, rate};
  f.ratio = actualMb / askedMb;
  f.actualMb = actualMb;
  f.askedMb = askedMb;
  return f;
}

const char* const kMovie = "3 minutes, 640*352, 25 fps";

// ---- Which files a fit learns from ----------------------------------------------------------

struct LikeCase {
  const char* name;
  std::vector<FinishedFile> files;
  std::vector<Kind> fitted;
  bool keepOutliers;
  bool like;                      // whether the like files were used
  std::vector<std::string> used;  // in the order of the files
  std::vector<std::string> leftOut;
};

class LikeFiles : public testing::TestWithParam<LikeCase> {};

TEST_P(LikeFiles, AreUsedWhenEnoughCountAndOtherwiseAllFiles) {
  const LikeCase& c = GetParam();
  const std::optional<AppliedCalibration> applied =
      ApplyCalibration(c.files, c.fitted, {std::nullopt, c.keepOutliers}, 737);
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->like, c.like);
  EXPECT_EQ(applied->used, c.used);
  std::vector<std::string> leftOut;
  for (const NamedFile& f : applied->leftOut) leftOut.push_back(f.name);
  EXPECT_EQ(leftOut, c.leftOut);
  // The factor is the worst ratio of the files used, and it names its file; the spread of
  // those ratios is added to it. The ratios are to what the rates ask, where every file
  // records its rates.
  const bool onRates = std::all_of(c.files.begin(), c.files.end(),
                                   [](const FinishedFile& f) { return f.askedMb.has_value(); });
  EXPECT_EQ(applied->onRates, onRates);
  double worst = 0;
  std::string worstFile;
  std::vector<double> ratios;
  for (const FinishedFile& f : c.files)
    if (std::find(c.used.begin(), c.used.end(), f.name) != c.used.end()) {
      ratios.push_back(LearnedRatio(f, onRates));
      if (LearnedRatio(f, onRates) > worst) {
        worst = LearnedRatio(f, onRates);
        worstFile = f.name;
      }
    }
  EXPECT_DOUBLE_EQ(applied->factor, worst);
  EXPECT_EQ(applied->factorFile, worstFile);
  EXPECT_DOUBLE_EQ(applied->applied, AppliedRatio(ratios));
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, LikeFiles,
    testing::Values(
        LikeCase{"ThreeOfTheKindAreEnough",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  Taught("d", kHigh, 1.01)},
                 {kHigh},
                 false,
                 true,
                 {"a", "c", "d"},
                 {}},
        LikeCase{"TwoAreTooFew",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  Taught("d", kLow, 1.08), Taught("e", kLow, 1.07)},
                 {kHigh},
                 false,
                 false,
                 {"a", "b", "c", "d", "e"},
                 {}},
        // The estimate raises the video of a play time under five minutes by a fifth.
        LikeCase{"UnderFiveMinutesIsAKindOfItsOwn",
                 {Taught("a", kHigh, 1.00), Taught("b", kHigh, 1.01), Taught("c", kHigh, 1.02),
                  Taught("s", kHighShort, 0.95)},
                 {kHighShort},
                 false,
                 false,
                 {"a", "b", "c", "s"},
                 {}},
        LikeCase{"TogetherEachKindNeedsEnough",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  Taught("d", kLow, 1.08), Taught("e", kHigh, 1.01), Taught("f", kLow, 1.07)},
                 {kHigh, kLow, kHigh},
                 false,
                 true,
                 {"a", "c", "e", "b", "d", "f"},
                 {}},
        LikeCase{"TogetherOneKindTooFew",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  Taught("e", kHigh, 1.01)},
                 {kHigh, kLow},
                 false,
                 false,
                 {"a", "b", "c", "e"},
                 {}},
        LikeCase{"RatiosWithoutKinds",
                 {RatioAlone("#1", 1.0), RatioAlone("#2", 1.3), RatioAlone("#3", 0.9)},
                 {kHigh},
                 false,
                 false,
                 {"#1", "#2", "#3"},
                 {}},
        // Left out, d leaves two like files: too few.
        LikeCase{"AnOutlierIsLeftOut",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  File("d", kHigh, 1.30, 0.30)},
                 {kHigh},
                 false,
                 false,
                 {"a", "b", "c"},
                 {"d"}},
        LikeCase{"AnOutlierIsKeptWhenAsked",
                 {Taught("a", kHigh, 1.00), Taught("b", kLow, 1.06), Taught("c", kHigh, 1.02),
                  File("d", kHigh, 1.30, 0.30)},
                 {kHigh},
                 true,
                 true,
                 {"a", "c", "d"},
                 {}}),
    ByCaseName);

TEST(LikeFiles, NoneLeftIsNoCalibration) {
  const std::vector<FinishedFile> files = {File("a", kHigh, 2.0, 1.0)};
  EXPECT_FALSE(ApplyCalibration(files, std::vector<Kind>{kHigh}, {}, 737));
  EXPECT_EQ(NothingLeftText(files),
            "Every finished file was left out as an outlier, so the calibration teaches nothing: "
            "a, its size is 100.0 % above the 100.0 Mb that its rates ask for: the encoder did "
            "not follow the rate, or the size is a slip.");
}

// ---- Outliers --------------------------------------------------------------------------------

struct OutlierCase {
  const char* name;
  std::vector<FinishedFile> files;
  std::map<std::size_t, std::string> reasons;  // by place; the others are no outliers
};

class Outlier : public testing::TestWithParam<OutlierCase> {};

TEST_P(Outlier, IsFarFromItsRatesOrFromItsKind) {
  const std::vector<std::optional<std::string>> reasons = Outliers(GetParam().files);
  ASSERT_EQ(reasons.size(), GetParam().files.size());
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    const auto expected = GetParam().reasons.find(i);
    if (expected == GetParam().reasons.end())
      EXPECT_FALSE(reasons[i]) << i << ": " << *reasons[i];
    else
      EXPECT_EQ(reasons[i], expected->second) << i;
  }
}

const char* const kOff = ": the encoder did not follow the rate, or the size is a slip";

INSTANTIATE_TEST_SUITE_P(
    Files, Outlier,
    testing::Values(
        OutlierCase{"AboveItsRates",
                    {File("a", kHigh, 1.15, 0.15)},
                    {{0, std::string("its size is 15.0 % above the 100.0 Mb that its rates ask "
                                     "for") +
                             kOff}}},
        OutlierCase{"BelowItsRates",
                    {File("a", kHigh, 0.85, -0.15)},
                    {{0, std::string("its size is 15.0 % below the 100.0 Mb that its rates ask "
                                     "for") +
                             kOff}}},
        OutlierCase{"WithinTenPercentOfItsRates",
                    {File("a", kHigh, 1.09, 0.09), File("b", kHigh, 0.91, -0.09)},
                    {}},
        OutlierCase{"FarFromItsKind",
                    {File("a", kHigh, 1.00), File("b", kHigh, 1.02), File("c", kHigh, 1.20),
                     File("d", kLow, 1.20)},
                    {{2,
                      "its ratio x1.200 is far from x1.010, the median of the 2 other files of "
                      "its kind: a slip, or unlike them"}}},
        OutlierCase{"FarBelowItsKind",
                    {File("a", kHigh, 1.00), File("b", kHigh, 0.85), File("c", kHigh, 1.02)},
                    {{1,
                      "its ratio x0.850 is far from x1.010, the median of the 2 other files of "
                      "its kind: a slip, or unlike them"}}},
        // One other file of its kind, and those of other kinds, judge nothing.
        OutlierCase{"NeedsTwoOthersOfItsKind",
                    {File("a", kHigh, 1.00), File("b", kLow, 1.00), File("c", kLow, 1.00),
                     File("d", kHigh, 1.30)},
                    {}},
        // A file off its rates does not count among the others.
        OutlierCase{"OffItsRatesJudgesNone",
                    {File("a", kHigh, 1.00), File("b", kHigh, 2.00, 0.9), File("c", kHigh, 1.30)},
                    {{1, std::string("its size is 90.0 % above the 105.3 Mb that its rates ask "
                                     "for") +
                             kOff}}},
        OutlierCase{"WithoutKindsNoneIsFar",
                    {File("#1", std::nullopt, 1.0), File("#2", std::nullopt, 1.0),
                     File("#3", std::nullopt, 2.0)},
                    {}},
        // Each within 10 % of its rates, and still the size barely moved with the rate.
        OutlierCase{"OneMovieAtTwoRatesWhoseSizesBarelyDiffer",
                    {Recorded("low", kHigh, kMovie, 1248, 100, 107),
                     Recorded("high", kHigh, kMovie, 1600, 115, 108)},
                    {{0,
                      "high holds the same movie at 1600 kbit/s against 1248 here: its rates ask "
                      "for 15.0 Mb more, and it came out 1.00 Mb larger: the encoder did not "
                      "follow the rate"},
                     {1,
                      "low holds the same movie at 1248 kbit/s against 1600 here: its rates ask "
                      "for 15.0 Mb less, and it came out 1.00 Mb smaller: the encoder did not "
                      "follow the rate"}}},
        OutlierCase{"OneMovieThatFollowsTheRate",
                    {Recorded("low", kHigh, kMovie, 1248, 100, 101),
                     Recorded("high", kHigh, kMovie, 1600, 115, 109)},
                    {}},
        OutlierCase{"OtherMoviesAndKindsAreNoPair",
                    {Recorded("a", kHigh, kMovie, 1248, 100, 107),
                     Recorded("b", kHigh, "3.5 minutes, 640*352, 25 fps", 1600, 115, 108),
                     Recorded("c", kLow, kMovie, 1600, 115, 108)},
                    {}},
        // Rates that ask for sizes 5 % apart are within what an encoder misses anyway.
        OutlierCase{"RatesThatAskForCloseSizesTellNothing",
                    {Recorded("low", kHigh, kMovie, 1248, 100, 103),
                     Recorded("high", kHigh, kMovie, 1310, 105, 103)},
                    {}}),
    ByCaseName);

// ---- The calibration file --------------------------------------------------------------------

TEST(CalibrationFile, KeepsWhatAFolderTaught) {
  std::vector<FinishedFile> files = {File("a.Tvl", kHigh, 1.021), File("b c.Tvl", kHighShort, 0.9),
                                     File("d.Tvl", kLow, 1.5, 0.5)};
  files[1].askedMb.reset();
  files[2].recording = Recording{kMovie, 1248};
  FinishedFile skipped;
  skipped.name = "e.Tvl";
  skipped.why = "the calculation stopped: File not found.";
  files.insert(files.begin() + 1, skipped);

  const std::optional<std::vector<FinishedFile>> read = ReadCalibrationText(CalibrationText(files));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].name);
    EXPECT_EQ((*read)[i].name, files[i].name);
    EXPECT_EQ((*read)[i].why, files[i].why);
    EXPECT_EQ((*read)[i].kind, files[i].kind);
    EXPECT_NEAR((*read)[i].ratio, files[i].ratio, 1e-6);
    EXPECT_NEAR((*read)[i].actualMb, files[i].actualMb, 1e-6);
    EXPECT_EQ((*read)[i].askedMb.has_value(), files[i].askedMb.has_value());
    EXPECT_EQ((*read)[i].recording, files[i].recording);
  }
  // The outliers and what a fit applies come out the same.
  EXPECT_EQ(Outliers(*read), Outliers(files));
}

// Names and reasons are the system's, and come back byte for byte where the file's layout would
// trim or unquote them.
TEST(CalibrationFile, KeepsNamesThatTheLayoutWouldTrimOrUnquote) {
  std::vector<FinishedFile> files = {File(" lead.Tvl", kHigh, 1.0), File("'q'", kHigh, 1.1),
                                     File("\"d\" and \"", kHigh, 1.2),
                                     File("tab.Tvl\t", kHigh, 1.3)};
  FinishedFile skipped;
  skipped.name = "e.Tvl";
  skipped.why = "the actual size '  ' cannot be read ";
  files.push_back(skipped);
  const std::optional<std::vector<FinishedFile>> read = ReadCalibrationText(CalibrationText(files));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ((*read)[i].name, files[i].name);
    EXPECT_EQ((*read)[i].why, files[i].why);
  }
}

// A file edited by hand is read as every file of this layout: names in any letter case, blanks
// around keys and values, comments, sections of other names, a repeated section whose first
// counts, and a list of ratios longer than a value of a calculation file may be.
TEST(CalibrationFile, IsReadByTheLayoutOfTheCalculationFiles) {
  std::string ratios;
  for (int i = 0; i < 300; ++i) ratios += (i == 0 ? "" : " ") + std::to_string(1 + i) + ".000000";
  const std::string text = "; learned on Monday\n[calibration]\n  ratios = " + ratios +
                           "  \n[Notes]\nName=not a file\n[file1]\nNAME = a.Tvl\n"
                           "Ratio=1.000000\n[File1]\nName=b.Tvl\n";
  const std::optional<std::vector<FinishedFile>> read = ReadCalibrationText(text);
  ASSERT_TRUE(read);
  // One file section of 300 ratios: the ratios alone, every one of them.
  ASSERT_EQ(read->size(), 300u);
  EXPECT_EQ((*read)[299].name, "#300");
  EXPECT_DOUBLE_EQ((*read)[299].ratio, 300);

  const std::optional<std::vector<FinishedFile>> one = ReadCalibrationText(
      "[calibration]\nratios=1.000000\n[file1]\nNAME = a.Tvl\nRatio=1.000000\n[File1]\n"
      "Name=b.Tvl\n[File3]\nName=c.Tvl\nRatio=1.000000\n");
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].name, "a.Tvl");
}

// A calibration of a hundred thousand files is read in the time of its size, not of its size
// times its sections.
TEST(CalibrationFile, OfAHundredThousandFilesIsReadWhole) {
  SKIP_IN_QUICK_LOOP();
  constexpr int kFiles = 100'000;
  std::vector<FinishedFile> files;
  for (int i = 0; i < kFiles; ++i)
    files.push_back(File(("f" + std::to_string(i) + ".Tvl").c_str(), kHigh, 1 + i % 7 * 0.01));
  const std::optional<std::vector<FinishedFile>> read = ReadCalibrationText(CalibrationText(files));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), files.size());
  EXPECT_EQ(read->back().name, "f99999.Tvl");
  EXPECT_EQ(read->back().kind, kHigh);
  EXPECT_DOUBLE_EQ(read->back().ratio, 1.04);
}

TEST(CalibrationFile, WhoseSectionsDisagreeWithTheRatiosTeachesTheRatios) {
  const std::string text =
      "[Calibration]\r\nFiles=2\r\nRatios=1.100000 0.900000\r\n"
      "[File1]\r\nName=a.Tvl\r\nRatio=1.200000\r\nVideoCodec=DivX MPEG-4\r\n";
  const std::optional<std::vector<FinishedFile>> read = ReadCalibrationText(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].name, "#1");
  EXPECT_DOUBLE_EQ((*read)[0].ratio, 1.1);
  EXPECT_FALSE((*read)[0].kind);
}

// ---- On the command line ---------------------------------------------------------------------

class Learning : public SavedMovies {};

// A two-pass encode recorded as such makes no video estimate: its ratio would be several times
// any other, and a folder that held it would stop every fit.
TEST_F(Learning, AModeWithoutAVideoEstimateIsSkippedByNameInTheReportAndTheFit) {
  for (const char* name : {"a.Tvl", "b.Tvl", "c.Tvl"})
    Movie(name, {"VideoRate=900", "SoundRate=128", "TotalTime=90", "ActualFileSize=702"});
  Movie("two.Tvl", {"VideoRate=900", "SoundRate=128", "TotalTime=90", "ActualFileSize=702",
                    "VariableBitRate=2-Pass Second Pass"});
  const std::string reason =
      "the encoder mode \"2-Pass Second Pass\" makes no estimate of the video from a rate; "
      "record a finished file as \"1-Pass\" at its average video rate";

  const CliResult report = RunCli({"--accuracy", folder.Path("a.Tvl"), folder.Path("two.Tvl")});
  EXPECT_NE(report.out.find("skipped  " + folder.Path("two.Tvl") + ": " + reason + "\n"),
            std::string::npos)
      << report.out;

  const CliResult fit =
      RunCli({"--fit", "cd700", "--calibration", folder.Path(), "SoundRate=128", "TotalTime=90"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  const std::vector<std::string> lines = Lines(fit.out);
  EXPECT_EQ(lines.back(), "Skipped     two.Tvl: " + reason);
  EXPECT_EQ(lines[lines.size() - 2], "Used        a.Tvl, b.Tvl, c.Tvl");
}

TEST_F(Learning, AFitThatTheCalibrationStopsNamesTheRatioAndItsFile) {
  Movie("slip.Tvl", {"VideoRate=900", "SoundRate=128", "TotalTime=90", "ActualFileSize=1.5GB"});
  const std::vector<std::string> fit = {
      "--json", "--fit", "cd700", "--calibration", folder.Path(), "SoundRate=128", "TotalTime=90"};
  // Alone, the slip is left out, and nothing is left.
  CliResult r = RunCli(fit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(JsonField(r.out, "error"),
            "\"Every finished file was left out as an outlier, so the calibration teaches nothing: "
            "slip.Tvl, its size is 116.2 % above the 693.9 Mb that its rates ask for: the encoder "
            "did not follow the rate, or the size is a slip.\"");

  // Kept, it allows too little for even the rate 1: what the rates ask with the container at
  // the rate 1, 400 minutes, times its ratio to them.
  std::vector<std::string> kept = fit;
  kept.back() = "TotalTime=400";
  kept.push_back("--keep-outliers");
  r = RunCli(kept);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(JsonField(r.out, "error"),
            "\"No video rate fits in 737.28 Mb as calibrated: even at the rate 1, what the rates "
            "ask, 428.0 Mb with the AVI overhead, times x2.133 as calibrated: 913.0 Mb, is more; "
            "x2.133 is the worst ratio x2.133 of the finished file slip.Tvl.\"");

  // A calibration file of ratios alone holds the next step of the probable total: the rate 1
  // gives the very total allowed, which leaves no step below it; the rate 2 gives 348 Mb.
  WriteBytes(folder.Path("ratios.cal"), CalibrationText(std::vector<double>{2.128}));
  const std::vector<std::string> alone = {
      "--json", "--fit", "cd700", "--calibration", folder.Path("ratios.cal"), "SoundRate=128"};
  for (const auto& [minutes, atOne] : {std::pair{"TotalTime=400", "402 Mb"},
                                       {"TotalTime=344", "346 Mb, whose next step is 348 Mb"}}) {
    std::vector<std::string> args = alone;
    args.push_back(minutes);
    r = RunCli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(JsonField(r.out, "error"),
              "\"No video rate fits in 737 Mb as calibrated: the probable total may reach 346 Mb "
              "at its next step, the limit divided by x2.128, the worst ratio x2.128 of the "
              "finished file #1, and even the rate 1 gives " +
                  std::string(atOne) + ".\"");
  }
}

// One movie recorded at two rates whose sizes barely differ is named in the report, with what
// that means for a fit, and left out of the calibration.
// Files made at a few times the bits per pixel of the fit teach nothing of how the encoder
// spends a rate so small: the fit holds at least what the rates ask with the encoder's
// tolerance, as without them, and says why.
TEST_F(Learning, FilesOfFarMoreBitsPerPixelDoNotAloneDecide) {
  for (int i = 0; i < 4; ++i)
    Movie("f" + std::to_string(i) + ".Tvl",
          {"VideoRate=" + std::to_string(900 + 50 * i), "SoundRate=128", "TotalTime=90",
           "ActualFileSize=" + std::to_string(660 + 20 * i) + "MB"});
  const CliResult plain = RunCli({"--json", "--fit", "25MB", "SoundRate=128", "TotalTime=12"});
  const CliResult learned = RunCli(
      {"--json", "--fit", "25MB", "--calibration", folder.Path(), "SoundRate=128", "TotalTime=12"});
  ASSERT_EQ(learned.status, 0) << learned.err;
  EXPECT_EQ(JsonField(learned.out, "fit_rate"), JsonField(plain.out, "fit_rate"));
  EXPECT_NE(JsonField(learned.out, "held").find("for the encoder, more than the x0.9"),
            std::string::npos)
      << learned.out;
  // At the files' own bits per pixel their ratio decides: a CD holds more than without them.
  const CliResult cd = RunCli({"--json", "--fit", "cd700", "--calibration", folder.Path(),
                               "SoundRate=128", "TotalTime=90"});
  const CliResult cdPlain = RunCli({"--json", "--fit", "cd700", "SoundRate=128", "TotalTime=90"});
  EXPECT_GT(std::stoll(JsonField(cd.out, "fit_rate")),
            std::stoll(JsonField(cdPlain.out, "fit_rate")));
}

// The table names the first ten files of a list and counts the rest; the JSON lists them all.
TEST_F(Learning, LongListsAreSummedUpInTheTable) {
  for (int i = 0; i < 12; ++i)
    Movie("f" + std::to_string(10 + i) + ".Tvl",
          {"VideoRate=" + std::to_string(800 + 10 * i), "SoundRate=128", "TotalTime=90",
           "ActualFileSize=" + std::to_string(620 + 8 * i) + "MB"});
  const std::vector<std::string> fit = {"--fit",       "cd700",         "--calibration",
                                        folder.Path(), "SoundRate=128", "TotalTime=90"};
  const CliResult table = RunCli(fit);
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("\nUsed        f10.Tvl, f11.Tvl, f12.Tvl, f13.Tvl, f14.Tvl, f15.Tvl, "
                           "f16.Tvl, f17.Tvl, f18.Tvl, f19.Tvl, ... and 2 more (--json lists "
                           "them all)\n"),
            std::string::npos)
      << table.out;
  std::vector<std::string> json = fit;
  json.insert(json.begin(), "--json");
  const std::string used = JsonField(RunCli(json).out, "used");
  EXPECT_EQ(std::count(used.begin(), used.end(), ','), 11) << used;
}

// A ratio next to nothing, from a hand-written calibration file or a finished file of one byte
// that is kept, allows every rate the estimate can keep: an answer, not a count without end.
TEST_F(Learning, ATinyRatioAllowsEveryRateAndEnds) {
  WriteBytes(folder.Path("tiny.cal"), "[Calibration]\r\nRatios=1e-18\r\n");
  const CliResult alone = RunCli({"--json", "--fit", "cd700", "--calibration",
                                  folder.Path("tiny.cal"), "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(alone.status, 0) << alone.out << alone.err;
  Movie("byte.Tvl", {"VideoRate=900", "SoundRate=128", "TotalTime=90", "ActualFileSize=1B"});
  const CliResult kept = RunCli({"--json", "--fit", "cd700", "--calibration", folder.Path(),
                                 "--keep-outliers", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(kept.status, 0) << kept.out << kept.err;
  for (const CliResult* r : {&alone, &kept})
    EXPECT_GT(std::stoll(JsonField(r->out, "fit_rate")), 1'000'000) << r->out;
}

TEST_F(Learning, OneMovieAtTwoRatesWhoseSizesBarelyDifferIsNamed) {
  const std::vector<std::string> movie = {"SoundRate=128", "TotalTime=3", "Resolution=640*352",
                                          "FrameRate=25"};
  const auto save = [&](const std::string& name, const std::string& rate, const char* size) {
    std::vector<std::string> settings = movie;
    settings.insert(settings.end(), {"VideoRate=" + rate, std::string("ActualFileSize=") + size});
    return Movie(name, settings);
  };
  // The rates ask for 39.78 and 31.86 Mb.
  const std::string high = save("high.Tvl", "1640", "37.91MB");
  const std::string low = save("low.Tvl", "1288", "34.87MB");
  const CliResult r = RunCli({"--accuracy", high, low});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{
                "Outliers, which a fit leaves out of what it learns unless kept:",
                "outlier  " + high +
                    ": low.Tvl holds the same movie at 1288 kbit/s against 1640 here: its rates "
                    "ask for 7.9 Mb less, and it came out 3.04 Mb smaller: the encoder did not "
                    "follow the rate",
                "outlier  " + low +
                    ": high.Tvl holds the same movie at 1640 kbit/s against 1288 here: its rates "
                    "ask for 7.9 Mb more, and it came out 3.04 Mb larger: the encoder did not "
                    "follow the rate",
                "Where the encoder did not follow the rate, the size follows the material: no "
                "fit can promise the size of a movie like those."}));
}

// An error of 1000 % or more keeps its column.
TEST_F(Learning, TheReportKeepsItsColumnsForLargeErrors) {
  Movie("small.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90", "ActualFileSize=600"});
  Movie("large.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90", "ActualFileSize=12GB"});
  const CliResult r = RunCli({"--accuracy", folder.Path("small.Tvl"), folder.Path("large.Tvl")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  const std::size_t file = lines[0].find("File");
  EXPECT_EQ(lines[1].find(folder.Path("small.Tvl")), file) << r.out;
  EXPECT_EQ(lines[2].find(folder.Path("large.Tvl")), file) << r.out;
  EXPECT_NE(lines[2].find("  +2016.4 %  "), std::string::npos) << r.out;
  EXPECT_EQ(lines[0].find("Error") + 5, lines[2].find(" %  ") + 2) << r.out;
}

// Generated folders of finished files of a few kinds, now and then a slip among them: the fit
// learns from the like files when three of them are left and from all otherwise, and the rate
// found keeps what the rates ask with the container times the worst of those ratios and their
// spread within the limit while the next rate does not. The judge holds each file's actual size
// against what its rates ask by the oracle's arithmetic, and takes only the names of the
// outliers from the fit.
TEST(GroupedFitProperty, KeepsTheWorstLikeCaseWithinTheLimit) {
  SKIP_IN_QUICK_LOOP();
  const std::vector<std::string> types = {"High action, Lots of color", "Low action, Low movement"};
  const std::vector<std::string> codecs = {"DivX MPEG-5.00 Pro", "DivX MPEG-5.00 Pro",
                                           "DivX MPEG-4"};
  const std::vector<std::string> times = {"90", "120", "45", "4"};
  // The kind of the settings: movie type, codec, and a play time under five minutes.
  const auto kind = [](const std::vector<std::string>& settings) {
    return settings[0] + "|" + settings[1] + "|" +
           (std::stod(settings[2].substr(10)) < 5 ? "s" : "");
  };
  int like = 0, all = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    tarvelo::test::Random random(seed);
    TempFolder folder;
    const auto settings = [&] {
      return std::vector<std::string>{"MovieType=" + random.Pick(types),
                                      "VideoCodec=" + random.Pick(codecs),
                                      "TotalTime=" + random.Pick(times), "SoundRate=128"};
    };
    struct Finished {
      std::string file;
      std::vector<std::string> settings;
      std::int64_t rate;
      double actualMb;
      bool slip;
    };
    std::vector<Finished> finished(2 + random.Below(11));
    for (std::size_t i = 0; i < finished.size(); ++i) {
      Finished& f = finished[i];
      f.file = "f" + std::to_string(i) + ".Tvl";
      f.settings = settings();
      f.rate = 300 + static_cast<std::int64_t>(random.Below(2000));
      const double minutes = std::stod(f.settings[2].substr(10));
      const double asked = static_cast<double>(f.rate + 128) * minutes * 60 / 8000;
      f.slip = random.OneIn(8);
      f.actualMb = asked * (f.slip ? 2.0 : 0.96 + 0.04 * static_cast<double>(random.Below(3)));
      std::vector<std::string> args = {"--save", folder.Path(f.file),
                                       "VideoRate=" + std::to_string(f.rate),
                                       "ActualFileSize=" + std::to_string(f.actualMb)};
      args.insert(args.end(), f.settings.begin(), f.settings.end());
      ASSERT_EQ(RunCli(args).status, 0);
    }
    // Half of the movies are of a finished file's kind.
    const std::vector<std::string> movie =
        random.OneIn(2) ? random.Pick(finished).settings : settings();
    const std::string movieFile = folder.Path("movie.fit");
    std::vector<std::string> save = {"--save", movieFile, "VideoRate=1"};
    save.insert(save.end(), movie.begin(), movie.end());
    ASSERT_EQ(RunCli(save).status, 0);
    const std::int64_t limit = 100 + static_cast<std::int64_t>(random.Below(1500));

    const CliResult r = RunCli(
        {"--json", "--fit", std::to_string(limit), "--calibration", folder.Path(), movieFile});
    const std::string leftOut = JsonField(r.out, "left_out");
    std::vector<std::string> expected;
    std::vector<double> ratios;
    std::int64_t leastRate = std::numeric_limits<std::int64_t>::max();
    std::size_t likeCount = 0, counted = 0;
    for (const Finished& f : finished) {
      const bool out = leftOut.find("\"" + f.file + "\"") != std::string::npos;
      if (f.slip) {
        EXPECT_TRUE(out) << f.file << " " << r.out;
      }
      if (out) continue;
      ++counted;
      likeCount += kind(f.settings) == kind(movie) ? 1 : 0;
    }
    if (counted == 0) {
      EXPECT_EQ(r.status, 1) << r.out;
      continue;
    }
    const bool grouped = likeCount >= 3;
    for (const Finished& f : finished) {
      if (leftOut.find("\"" + f.file + "\"") != std::string::npos) continue;
      if (grouped && kind(f.settings) != kind(movie)) continue;
      expected.push_back("\"" + f.file + "\"");
      const tarvelo::test::MovieRates rates{std::stod(f.settings[2].substr(10)), 128};
      ratios.push_back(f.actualMb * 1e6 / tarvelo::test::RatesAt(rates, f.rate).withContainer);
      leastRate = std::min(leastRate, f.rate);
    }
    std::sort(expected.begin(), expected.end());  // the folder's files are read by name
    std::string used = "[";
    for (const std::string& name : expected) used += (used.size() > 1 ? "," : "") + name;
    used += "]";
    // Every movie here is of one frame size and rate, so bits per pixel go with the rate: below
    // three quarters of the least rate learned from, what the rates ask with the encoder's
    // tolerance is held as well.
    const tarvelo::test::MovieRates movieRates{std::stod(movie[2].substr(10)), 128};
    const auto fits = [&](std::int64_t rate) {
      const tarvelo::test::RatesFigures f = tarvelo::test::RatesAt(movieRates, rate);
      double held = f.withContainer * AppliedRatio(ratios);
      if (static_cast<double>(rate) < 0.75 * static_cast<double>(leastRate))
        held = std::max(held, f.Plain());
      return held <= static_cast<double>(limit) * 1e6;
    };
    if (!fits(1)) {
      EXPECT_EQ(r.status, 1) << r.out;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(JsonField(r.out, "used"), used);
    EXPECT_EQ(JsonField(r.out, "like"), grouped ? "true" : "false");
    const std::int64_t rate = std::stoll(JsonField(r.out, "fit_rate"));
    EXPECT_TRUE(fits(rate)) << r.out;
    EXPECT_FALSE(fits(rate + 1)) << r.out;
    (grouped ? like : all) += 1;
  }
  // The generator reaches both ways of learning.
  EXPECT_GE(like, 3);
  EXPECT_GE(all, 3);
}

}  // namespace
}  // namespace tarvelo::cli::test
