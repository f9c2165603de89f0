// --accuracy: the estimates held against the sizes of finished files; --calibration: what --fit
// learns from them. Every figure below is worked out by hand.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "CalibratedJudge.h"
#include "CliRun.h"
#include "Random.h"
#include "RatesOracle.h"
#include "SavedMovies.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "fit/Accuracy.h"
#include "fit/Calibration.h"
#include "fit/Fit.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names
using tarvelo::test::ReadBytes;
using tarvelo::test::TempFolder;
using tarvelo::test::WriteBytes;

// ---- The statistics -----------------------------------------------------------------------

struct SpreadCase {
  const char* name;
  std::vector<double> ratios;
  double median, lowest, highest, lowerQuartile, upperQuartile;
};

// Each row feeds unsorted ratios to SpreadOf. A quantile p of n ratios stands at place p x (n - 1)
// of the sorted list, counted from 0, and a place between two ratios is interpolated. For
// EvenCount the lower quartile is at 0.25 x 3 = 0.75, so it is 0.5 + 0.75 x (1.0 - 0.5) = 0.875.
class Spreads : public testing::TestWithParam<SpreadCase> {};

TEST_P(Spreads, InterpolateBetweenTheSortedRatios) {
  const SpreadCase& c = GetParam();
  const Spread s = SpreadOf(c.ratios);
  EXPECT_EQ(s.files, c.ratios.size());
  // The figures come out of interpolation in floating point, so they are held to within a few
  // units in the last place; only the count above is compared exactly.
  EXPECT_DOUBLE_EQ(s.median, c.median);
  EXPECT_DOUBLE_EQ(s.lowest, c.lowest);
  EXPECT_DOUBLE_EQ(s.highest, c.highest);
  EXPECT_DOUBLE_EQ(s.lowerQuartile, c.lowerQuartile);
  EXPECT_DOUBLE_EQ(s.upperQuartile, c.upperQuartile);
}

// One ratio is its own median, extremes and quartiles, and ties leave every figure at the tied
// value, so neither case may divide by a width of zero or read past the end. TwoFiles is given in
// falling order, which fails if the sort is left out.
INSTANTIATE_TEST_SUITE_P(
    Ratios, Spreads,
    testing::Values(SpreadCase{"OneFile", {1.25}, 1.25, 1.25, 1.25, 1.25, 1.25},
                    SpreadCase{"TwoFiles", {2.0, 1.0}, 1.5, 1.0, 2.0, 1.25, 1.75},
                    // Sorted 0.9 1.0 1.0 1.1 1.2: the quartiles at places 1 and 3.
                    SpreadCase{"OddWithTies", {1.1, 0.9, 1.0, 1.2, 1.0}, 1.0, 0.9, 1.2, 1.0, 1.1},
                    // Sorted 0.5 1.0 1.5 2.5: places 0.75, 1.5 and 2.25.
                    SpreadCase{"EvenCount", {2.5, 0.5, 1.5, 1.0}, 1.25, 0.5, 2.5, 0.875, 1.75},
                    SpreadCase{"AllTied", {1.0, 1.0, 1.0}, 1.0, 1.0, 1.0, 1.0, 1.0}),
    ByCaseName);

struct ActualCase {
  const char* name;
  const char* text;
  // No value means that the text is no size at all, which a caller must be able to tell from a
  // size of zero bytes.
  std::optional<double> bytes;
};

class Actual : public testing::TestWithParam<ActualCase> {};

TEST_P(Actual, SizeIsReadInTheUnitsOfFit) {
  // The comparison is exact, and it covers both sides of the optional: a value against none fails
  // as well as two different values.
  EXPECT_EQ(ActualBytes(GetParam().text), GetParam().bytes);
}

// A bare number counts in units of 1,000,000 bytes, as do Mb and MB, while MiB counts 1,048,576. A
// disc name such as cd700 is a limit that --fit accepts, but it says nothing about how large a
// finished file came out, so it gives no value here. Text around the number and a minus sign are
// refused too, not read in part.
INSTANTIATE_TEST_SUITE_P(Units, Actual,
                         testing::Values(ActualCase{"PlainIsMbAsTheWindowShowsThem", "702", 702e6},
                                         ActualCase{"MbAsTheWindowWritesThem", "702 Mb", 702e6},
                                         ActualCase{"Megabytes", "702MB", 702e6},
                                         ActualCase{"Mebibytes", "669MiB",
                                                    701497344},  // 669 x 1,048,576
                                         ActualCase{"Bytes", "734003200B", 734003200},
                                         ActualCase{"Decimals", "701.5", 701.5e6},
                                         ActualCase{"DiscIsNoSize", "cd700", std::nullopt},
                                         ActualCase{"Words", "about 700", std::nullopt},
                                         ActualCase{"Negative", "-700", std::nullopt},
                                         ActualCase{"Empty", "", std::nullopt}),
                         ByCaseName);

// Entries are built by hand, without the command line, so that the grouping is tested apart from
// the reading of files. A has three files that count and B has one, which puts them on either side
// of the threshold.
TEST(Report, GroupsOnlyWhereThreeFilesShareAValue) {
  const auto entry = [](const char* codec, double ratio) {
    AccuracyEntry e;
    e.codec = codec;
    e.mode = "1-Pass";
    // The codec's name serves as movie type too, so the groups by codec, by movie type and by kind
    // all hold the same three files, while the group by mode holds all four.
    e.movieType = codec;
    e.ratio = ratio;
    return e;
  };
  AccuracyEntry skipped = entry("A", 9.0);
  // A reason in this field is what marks the entry as skipped. Its ratio of 9.0 is far off on
  // purpose: if it were counted, the overall median would move from 1.15 to 1.2 and that of codec
  // A from 1.1 to 1.15.
  skipped.skipped = "no actual size";
  const AccuracyReport report =
      MakeReport({entry("A", 1.0), entry("B", 1.5), skipped, entry("A", 1.2), entry("A", 1.1)});
  // An assertion that ends the test, because the lines below dereference the optional.
  ASSERT_TRUE(report.overall);
  EXPECT_EQ(report.overall->files, 4u);  // the skipped one counts nowhere
  // Sorted 1.0 1.1 1.2 1.5: the median is at place 1.5, halfway between 1.1 and 1.2.
  EXPECT_DOUBLE_EQ(report.overall->median, 1.15);
  // Codec A, mode 1-Pass, movie type A, and of the two kinds that of A; never B.
  ASSERT_EQ(report.groups.size(), 4u);
  EXPECT_STREQ(report.groups[0].by, "codec");
  EXPECT_EQ(report.groups[0].value, "A");
  EXPECT_DOUBLE_EQ(report.groups[0].spread.median, 1.1);
  EXPECT_STREQ(report.groups[1].by, "mode");
  EXPECT_EQ(report.groups[1].spread.files, 4u);
  EXPECT_STREQ(report.groups[2].by, "movie type");
  EXPECT_STREQ(report.groups[3].by, "kind");
  EXPECT_EQ(report.groups[3].value, "A, 1-Pass, A");
  EXPECT_EQ(report.groups[3].spread.files, 3u);
  // When nothing is left to count, the overall spread is absent, not a spread of zero files.
  EXPECT_FALSE(MakeReport({skipped}).overall);
}

// ---- The report on the command line ---------------------------------------------------------

class Accuracy : public SavedMovies {
 protected:
  // The example state's probable total is 1114 Mb, at the video rate 700 it is 567 Mb.
  std::vector<std::string> Movies() {
    // The actual sizes are the probable totals times round ratios: 1114 x 1.1 = 1225.4, 567 x 1.0
    // and 567 x 0.9 = 510.3. They are written as a bare number, in MB and in bytes, so the units
    // are tried as well. The last two are the two ways to be skipped: no size recorded, and a size
    // that cannot be read. Other tests rely on this order and on the names a.Tvl to e.Tvl.
    return {Movie("a.Tvl", {"VideoRate=1500", "SoundRate=128", "TotalTime=90",
                            "ActualFileSize=1225.4"}),  // x1.1
            Movie("b.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90",
                            "ActualFileSize=567MB"}),  // x1.0
            Movie("c.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90",
                            "ActualFileSize=510300000B"}),  // x0.9
            Movie("d.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90"}),
            Movie("e.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90",
                            "ActualFileSize=700 MB, roughly"})};
  }
};

TEST_F(Accuracy, TableListsEachFileTheSkippedAndTheSpread) {
  std::vector<std::string> args = Movies();
  // A file that is not there gets a skipped line with its reason; the run goes on and still ends
  // with status 0.
  args.push_back(folder.Path("missing.Tvl"));
  args.insert(args.begin(), "--accuracy");
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // Sorted 0.9 1.0 1.1: the quartiles are at places 0.5 and 1.5, which gives 0.95 and 1.05. The
  // three files share codec, mode and movie type, so the same text stands for the whole and for
  // each group.
  const std::string spread =
      "3 files, median x1.000, lowest x0.900, highest x1.100, middle half x0.950 to x1.050";
  // Two different yardsticks meet here. The error column holds the actual size against the
  // probable total, 1225.4 / 1114 = +10.0 %. The outlier line holds it against the bare streams,
  // (1500 + 128) kbit/s x 125 x 5400 s = 1098.9 Mb, which gives 11.5 %. c.Tvl is 8.7 % below its
  // 558.9 Mb and is no outlier.
  EXPECT_EQ(r.out,
            "Probable      Actual    Error  File\n"
            " 1114 Mb   1225.4 Mb  +10.0 %  " +
                folder.Path("a.Tvl") +
                "\n"
                "  567 Mb    567.0 Mb   +0.0 %  " +
                folder.Path("b.Tvl") +
                "\n"
                "  567 Mb    510.3 Mb  -10.0 %  " +
                folder.Path("c.Tvl") +
                "\n"
                "skipped  " +
                folder.Path("d.Tvl") +
                ": no actual size\n"
                "skipped  " +
                folder.Path("e.Tvl") +
                ": the actual size '700 MB, roughly' "
                "cannot be read: give Mb (702), or a number with a unit (702MB, 669MiB, "
                "734003200B)\n"
                "skipped  " +
                folder.Path("missing.Tvl") +
                ": the calculation stopped: File "
                "not found.\n"
                "\n"
                "Actual / probable over " +
                spread +
                "\n"
                "By codec \"DivX MPEG-5.00 Pro\": " +
                spread +
                "\n"
                "By mode \"1-Pass\": " +
                spread +
                "\n"
                "By movie type \"High action, Lots of color\": " +
                spread +
                "\n\n"
                "Outliers, which a fit leaves out of what it learns unless kept:\n"
                "outlier  " +
                folder.Path("a.Tvl") +
                ": its size is 11.5 % above the 1098.9 Mb that its rates ask for: the encoder "
                "did not follow the rate, or the size is a slip\n"
                "Where the encoder did not follow the rate, the size follows the material: no "
                "fit can promise the size of a movie like those.\n");
}

TEST_F(Accuracy, JsonGivesNumbersAndTheCalibrationFileKeepsTheRatios) {
  std::vector<std::string> args = Movies();
  const std::string calibration = folder.Path("learned.cal");
  args.insert(args.begin(), {"--accuracy", "--json", "--write-calibration", calibration});
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // One line for each of the five files in the order given, then the summary.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "{\"file\":" + Quoted(folder.Path("a.Tvl")) +
                          ",\"probable_total_mb\":1114,\"actual_mb\":1225.400000,"
                          "\"error_mb\":111.400000,\"ratio\":1.100000,\"asked_mb\":1098.900000,"
                          "\"outlier\":\"its size is 11.5 % above the 1098.9 Mb that its rates ask "
                          "for: the encoder did not follow the rate, or the size is a slip\"}");
  EXPECT_EQ(JsonField(lines[1], "outlier"), "null");
  EXPECT_EQ(lines[3],
            "{\"file\":" + Quoted(folder.Path("d.Tvl")) + ",\"skipped\":\"no actual size\"}");
  // Searching backwards from position 0 can match only at the start, so this checks a prefix: the
  // summary goes on after the quartiles, and what follows is left open here.
  EXPECT_EQ(lines[5].rfind(
                "{\"summary\":{\"skipped\":2,\"files\":3,\"median\":1.000000,\"lowest\":0.900000,"
                "\"highest\":1.100000,\"lower_quartile\":0.950000,\"upper_quartile\":1.050000,",
                0),
            0u)
      << lines[5];
  // Each file's section after the ratios; d.Tvl records no finished file and is not named.
  const std::string kind =
      "VideoCodec=DivX MPEG-5.00 Pro\r\nVariableBitRate=1-Pass\r\n"
      "MovieType=High action, Lots of color\r\nShort=False\r\n"
      "Movie=90 minutes, 640*352, 29.97 fps\r\nVideoRate=";
  // What AVI adds to the streams of a 90-minute movie at that video rate.
  const auto container = [](std::int64_t rate) {
    // The oracle gives the whole size in bytes with the container. The streams are taken off it:
    // one kbit/s is 125 bytes a second, and 90 minutes are 5400 seconds.
    const tarvelo::test::RatesFigures f = tarvelo::test::RatesAt({90, 128}, rate);
    // Bits per pixel are the video bits of a second over the pixels of a second: 700,000 / (640 x
    // 352 x 29.97) is about 0.104. The audio rate has no part in it.
    return "ContainerMb=" + Fixed((f.withContainer - (rate + 128) * 125.0 * 5400) / 1e6, 6) +
           "\r\nBitsPerPixel=" + Fixed(rate * 1000.0 / (640 * 352 * 29.97), 6) + "\r\n";
  };
  // Files and Ratios cover the three files that count, a.Tvl among them although it is an outlier:
  // no outlier mark is written, only the ActualMb and AskedMb that show it. Section numbers run on
  // without a gap, so e.Tvl is File4 once d.Tvl is passed over. Names stand without their folder.
  EXPECT_EQ(ReadBytes(calibration),
            "[Calibration]\r\nFiles=3\r\nRatios=1.100000 1.000000 0.900000\r\n"
            "[File1]\r\nName=a.Tvl\r\nRatio=1.100000\r\nActualMb=1225.400000\r\n"
            "AskedMb=1098.900000\r\n" +
                container(1500) + kind +
                "1500\r\n"
                "[File2]\r\nName=b.Tvl\r\nRatio=1.000000\r\nActualMb=567.000000\r\n"
                "AskedMb=558.900000\r\n" +
                container(700) + kind +
                "700\r\n"
                "[File3]\r\nName=c.Tvl\r\nRatio=0.900000\r\nActualMb=510.300000\r\n"
                "AskedMb=558.900000\r\n" +
                container(700) + kind +
                "700\r\n"
                "[File4]\r\nName=e.Tvl\r\nSkipped=the actual size '700 MB, roughly' cannot be "
                "read: give Mb (702), or a number with a unit (702MB, 669MiB, 734003200B)\r\n");
}

TEST_F(Accuracy, NoFileThatCountsIsAStop) {
  const CliResult r =
      RunCli({"--accuracy", Movie("d.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90"})});
  EXPECT_EQ(r.status, 1);
  // The message is the last line of the standard output, after what the report says of the file
  // itself, and not an error text on its own.
  EXPECT_EQ(Lines(r.out).back(),
            "No file records an actual size that can be held against its estimate.");
}

// ---- The calibrated fit ---------------------------------------------------------------------

struct FactorCase {
  const char* name;
  std::vector<double> ratios;
  const char* confidence;  // none when empty
  double factor;
  double applied;  // the factor and the mean gap between neighbouring ratios
};

class Factor : public testing::TestWithParam<FactorCase> {};

// The gap is added to whichever factor was chosen, not only to the worst ratio. At 90 % of the
// five ratios the place is 0.9 x 4 = 3.6, so the factor is 1.3 + 0.6 x 0.1 = 1.36 and the applied
// ratio 1.36 + 0.1 = 1.46.
TEST_P(Factor, IsTheWorstRatioOrTheOneAtTheConfidenceAndTheSpreadIsAdded) {
  const FactorCase& c = GetParam();
  TempFolder folder;
  const std::string source = folder.Path("c.cal");
  WriteBytes(source, CalibrationText(c.ratios));
  std::vector<std::string> args = {"--json", "--fit",         "cd700",       "--calibration",
                                   source,   "SoundRate=128", "TotalTime=90"};
  // An empty text leaves the option out altogether, which is the case where the worst ratio
  // counts. The confidence may be given with or without a percent sign.
  if (*c.confidence) args.insert(args.end(), {"--confidence", c.confidence});
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_DOUBLE_EQ(std::stod(JsonField(r.out, "factor")), c.factor);
  EXPECT_NEAR(std::stod(JsonField(r.out, "applied")), c.applied, 1e-6);
}

// Sorted 1.0 1.1 1.2 1.3 1.4: the share p is at the place 4p, and the gap is 0.4 / 4. One file
// has no spread.
INSTANTIATE_TEST_SUITE_P(
    Calibrations, Factor,
    testing::Values(FactorCase{"EveryCaseSeen", {1.2, 1.4, 1.0, 1.3, 1.1}, "", 1.4, 1.5},
                    FactorCase{"Half", {1.2, 1.4, 1.0, 1.3, 1.1}, "50", 1.2, 1.3},
                    FactorCase{"NinetyPercent", {1.2, 1.4, 1.0, 1.3, 1.1}, "90%", 1.36, 1.46},
                    FactorCase{"AHundredPercent", {1.2, 1.4, 1.0, 1.3, 1.1}, "100", 1.4, 1.5},
                    FactorCase{"OneFile", {0.95}, "", 0.95, 0.95}),
    ByCaseName);

// The probable total of the settings at a rate, by the Calculate command.
std::int64_t TotalAt(const std::vector<std::string>& settings, std::int64_t rate) {
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), settings.begin(), settings.end());
  args.push_back("VideoRate=" + std::to_string(rate));
  const CliResult r = RunCli(args);
  // A rate that the program refuses counts as a total far above any limit, so it never fits. The
  // value is the same for each refused rate, so NextStep takes them for one step.
  if (r.status != 0) return std::numeric_limits<std::int64_t>::max() / 4;
  return std::stoll(JsonField(r.out, "probable_total_mb"));
}

// Generated calibrations: at the rate found, the next step of the probable total times the worst
// ratio and the spread of the ratios stays within the limit, and at the next rate it does not.
// The judge multiplies as the rule says, with the steps of plain Calculate runs.
TEST(CalibratedFitProperty, KeepsEveryLearnedCaseWithinTheLimit) {
  // Fixed seeds make each run repeat the same thirty cases, and the trace names the seed of one
  // that fails.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    tarvelo::test::Random random(seed);
    // At least one ratio, as AppliedRatio needs.
    std::vector<double> ratios(1 + random.Below(8));
    // Whole millionths from 0.7 to just under 1.4, so that six decimals in the calibration text
    // lose nothing that the judge would see.
    for (double& r : ratios) r = static_cast<double>(700000 + random.Below(700000)) / 1e6;
    TempFolder folder;
    const std::string source = folder.Path("learned.cal");
    WriteBytes(source, CalibrationText(ratios));
    const std::vector<std::string> settings = {
        "SoundRate=" + std::to_string(32 * (1 + random.Below(8))),
        "TotalTime=" + std::to_string(10 + random.Below(170)),
        "Resolution=" + std::string(random.OneIn(2) ? "720*576" : "320*288")};
    const std::int64_t limit = 200 + static_cast<std::int64_t>(random.Below(5000));
    std::vector<std::string> args = {"--json", "--fit", std::to_string(limit), "--calibration",
                                     source};
    args.insert(args.end(), settings.begin(), settings.end());
    const CliResult r = RunCli(args);
    const double worst = *std::max_element(ratios.begin(), ratios.end());
    const auto fits = [&](std::int64_t rate) {
      // The limit is held against the next greater total, not the one at the rate itself. With
      // ratios 1.0 and 1.2 the applied ratio is 1.2 + 0.2 = 1.4; a next step of 500 Mb then counts
      // as 700 Mb. NextStep finds it by doubling and halving, which relies on totals that never
      // fall as the rate grows; each probe is a whole run of the command.
      const std::int64_t step =
          NextStep([&](std::int64_t at) { return TotalAt(settings, at); }, rate);
      return static_cast<double>(step) * AppliedRatio(ratios) <= static_cast<double>(limit);
    };
    // When even the lowest rate breaks the limit there is no rate to find: the program must stop
    // with status 1, and there is no fit_rate to read.
    if (!fits(1)) {
      EXPECT_EQ(r.status, 1) << r.out;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::int64_t rate = std::stoll(JsonField(r.out, "fit_rate"));
    EXPECT_TRUE(fits(rate)) << r.out;
    // With the check above this pins the rate from both sides: it fits, and one more does not. A
    // fit that is merely cautious fails here.
    EXPECT_FALSE(fits(rate + 1)) << r.out;
    EXPECT_DOUBLE_EQ(std::stod(JsonField(r.out, "worst")), worst);
  }
}

struct SourceCase {
  const char* name;
  std::string bytes;  // of the source; none: it is missing
  const char* reason;
};

class BadSource : public testing::TestWithParam<SourceCase> {};

TEST_P(BadSource, StopsTheFitWithItsReason) {
  TempFolder folder;
  const std::string source = folder.Path("source");
  // For the case without bytes the file is never made, so the program meets a path that does not
  // exist.
  if (!GetParam().bytes.empty()) WriteBytes(source, GetParam().bytes);
  const CliResult r =
      RunCli({"--fit", "cd700", "--calibration", source, "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.status, 1);
  // Nothing may reach the standard output before the source is known to be good; the reason goes
  // to the error output behind the program's name and the path.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarvelo-calc: " + source + ": " + GetParam().reason + "\n");
}

// A missing file gives the system's own text, a readable file of the wrong content the program's.
// One bad ratio spoils the whole list: the 1.1 before the zero is not used alone, and 1.1x is not
// read as 1.1.
INSTANTIATE_TEST_SUITE_P(
    Calibrations, BadSource,
    testing::Values(
        SourceCase{"Missing", "", "No such file or directory"},
        SourceCase{
            "CalculationFile", "[Calculate]\r\nVideoRate=900\r\n",
            "no calibration file: no [Calibration] section with Ratios of numbers above zero"},
        SourceCase{
            "RatioOfZero", "[Calibration]\r\nRatios=1.1 0\r\n",
            "no calibration file: no [Calibration] section with Ratios of numbers above zero"},
        SourceCase{
            "RatioThatIsNoNumber", "[Calibration]\r\nRatios=1.1x\r\n",
            "no calibration file: no [Calibration] section with Ratios of numbers above zero"}),
    ByCaseName);

// A folder stands for its calculation files, as --calibration reads it, so that no list of
// names has to fit on a command line; a pipe among the FILEs is named and never opened, where a
// read of it would wait for a writer that never comes.
TEST_F(Accuracy, AFolderIsItsFilesAndAPipeIsSkipped) {
  std::vector<std::string> files = Movies();
  std::vector<std::string> listed = {"--json", "--accuracy"};
  listed.insert(listed.end(), files.begin(), files.end());
  const CliResult byNames = RunCli(listed);
  const CliResult byFolder = RunCli({"--json", "--accuracy", folder.Path()});
  EXPECT_EQ(byFolder.status, 0) << byFolder.err;
  // Equal output means that the folder yields its files in the order of their names, with the same
  // spelling of the paths, and that it reports the skipped ones too.
  EXPECT_EQ(byFolder.out, byNames.out);

  // The pipe gets a folder of its own, which leaves the movies' folder as the comparison above
  // used it.
  tarvelo::test::TempFolder other;
  ASSERT_EQ(::mkfifo(other.Path("pipe.Tvl").c_str(), 0600), 0);
  // The movie after the pipe shows that the run goes on past it. It is also what makes status 0
  // possible, since a run where no file counts ends with 1.
  const CliResult piped = RunCli({"--json", "--accuracy", other.Path("pipe.Tvl"), files[0]});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(Lines(piped.out).at(0), "{\"file\":" + Quoted(other.Path("pipe.Tvl")) +
                                        ",\"skipped\":\"it is a pipe, a device or a socket, "
                                        "which is not opened\"}");
}

// The folder holds a calculation file, but one without an actual size: the fit stops and names the
// folder, instead of going on uncalibrated.
TEST_F(Accuracy, FolderWithoutAnActualSizeCalibratesNothing) {
  Movie("d.Tvl", {"VideoRate=700", "SoundRate=128", "TotalTime=90"});
  const CliResult r =
      RunCli({"--fit", "cd700", "--calibration", folder.Path(), "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarvelo-calc: " + folder.Path() +
                       ": no calculation file in it records an "
                       "actual size that can be held against its estimate (see --accuracy)\n");
}

TEST_F(Accuracy, FolderAndItsCalibrationFileGiveTheSameFit) {
  const std::vector<std::string> movies = Movies();
  // The calibration file is written into the very folder that is read as a whole below. The fits
  // can agree only if it is not taken for one more movie there.
  const std::string calibration = folder.Path("learned.cal");
  ASSERT_EQ(RunCli({"--accuracy", "--write-calibration", calibration, movies[0], movies[1],
                    movies[2], movies[3], movies[4]})
                .status,
            0);
  // Both sources are tried with the outlier left out and with it kept, since a fit from the file
  // has to tell the outlier from the recorded sizes.
  for (const bool keep : {false, true}) {
    std::vector<std::string> fit = {"--fit", "cd700", "SoundRate=128", "TotalTime=90"};
    if (keep) fit.push_back("--keep-outliers");
    std::vector<std::string> byFolder = fit, byFile = fit;
    byFolder.insert(byFolder.end(), {"--calibration", folder.Path()});
    byFile.insert(byFile.end(), {"--calibration", calibration});
    const CliResult r = RunCli(byFolder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, RunCli(byFile).out);
    std::vector<std::string> lines = Lines(r.out);
    // Only the closing lines on the calibration are compared in full. There is one more without
    // --keep-outliers: the line that names what was left out.
    lines.erase(lines.begin(), lines.end() - (keep ? 6 : 7));
    const std::string skipped =
        "Skipped     e.Tvl: the actual size '700 MB, roughly' cannot be read: give Mb (702), or a "
        "number with a unit (702MB, 669MiB, 734003200B)";
    // Keeping a.Tvl raises the applied ratio from x1.098 to x1.205, so the streams may ask for
    // only 611.3 Mb where 671.4 Mb fitted without it. It also decides the like files: three meet
    // the minimum of three, while two fall short and all files in use are taken, which here are
    // the same two.
    if (keep) {
      // The ratios to what the rates ask with AVI's overhead (1098.9 + 12.2, 558.9 + 9.2 Mb):
      // worst x1.103, and the mean gap between neighbouring ratios 0.204 / 2: x1.205, held
      // against the 737.28 Mb of the CD in bytes; the probable total is not held.
      EXPECT_EQ(lines, (std::vector<std::string>{
                           "Fit         fits: 0.4 Mb to spare of 737.28 Mb as calibrated",
                           "Held        what the rates ask, 611.3 Mb with the AVI overhead, times "
                           "x1.205 as calibrated: 736.8 Mb, decides; the probable total, 612 Mb, "
                           "is not held",
                           "Calibrated  on 3 files: x0.998, worst x1.103; spread +0.102: "
                           "x1.205 of what the rates ask: 736.8 Mb at most",
                           "Like files  3 of 3 files share DivX MPEG-5.00 Pro, 1-Pass, High "
                           "action, Lots of color",
                           "Used        a.Tvl, b.Tvl, c.Tvl", skipped}));
    } else {
      // Without a.Tvl, two like files are too few; the worst, x0.998, and the gap 0.1 make
      // x1.098.
      EXPECT_EQ(lines, (std::vector<std::string>{
                           "Fit         fits: 0.2 Mb to spare of 737.28 Mb as calibrated",
                           "Held        what the rates ask, 671.4 Mb with the AVI overhead, times "
                           "x1.098 as calibrated: 737.1 Mb, decides; the probable total, 672 Mb, "
                           "is not held",
                           "Calibrated  on 2 files: x0.948, worst x0.998; spread +0.100: "
                           "x1.098 of what the rates ask: 737.1 Mb at most",
                           "Like files  2 of 2 files share DivX MPEG-5.00 Pro, 1-Pass, High "
                           "action, Lots of color; too few (3 needed): all 2 are used",
                           "Used        b.Tvl, c.Tvl",
                           "Left out    a.Tvl: its size is 11.5 % above the 1098.9 Mb that its "
                           "rates ask for: the encoder did not follow the rate, or the size is a "
                           "slip",
                           skipped}));
    }
  }
}

}  // namespace
}  // namespace tarvelo::cli::test
