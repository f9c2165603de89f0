// --fit: the greatest whole video rate whose probable total and what its rates ask both stay
// within SIZE.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>

#include "CliRun.h"
#include "Random.h"
#include "RatesOracle.h"
#include "SavedMovies.h"
#include "SkipMarks.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "fit/Calibration.h"
#include "fit/Fit.h"
#include "fit/Sizes.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::MovieRates;
using tarvelo::test::PrintTo;  // the tables' cases print by their names
using tarvelo::test::RatesAt;

// The probable total for a video rate, by the Calculate command itself.
int ProbableTotalAt(const std::vector<std::string>& state, long long rate) {
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), state.begin(), state.end());
  // The rate goes in last so that it wins over any VideoRate that the state might hold.
  args.push_back("VideoRate=" + std::to_string(rate));
  const std::string total = JsonField(RunCli(args).out, "probable_total");
  // The field reads "1114 Mb" with its quotation marks: substr(1) drops the opening one, and stoi
  // stops at the blank before the unit.
  return std::stoi(total.substr(1));
}

struct FitCase {
  const char* name;
  std::vector<std::string> state;
  MovieRates rates;  // the same movie, for what its rates ask
  int sizeMb;
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FindsTheGreatestRateThatStaysWithinSize) {
  const FitCase& c = GetParam();
  std::vector<std::string> args = {"--json", "--fit", std::to_string(c.sizeMb)};
  args.insert(args.end(), c.state.begin(), c.state.end());
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.out;

  // The rate found stands in the option line, after the mode flag.
  std::smatch rate;
  const std::string options = JsonField(r.out, "options");
  ASSERT_TRUE(std::regex_search(options, rate, std::regex("^\"-b1 (\\d+) ")));
  const long long found = std::stoll(rate[1]);
  const double bytes = c.sizeMb * 1e6;
  const auto fits = [&](long long at) {
    return ProbableTotalAt(c.state, at) <= c.sizeMb && RatesAt(c.rates, at).Plain() <= bytes;
  };
  EXPECT_TRUE(fits(found));
  EXPECT_FALSE(fits(found + 1));
  EXPECT_EQ(JsonField(r.out, "probable_total"),
            Quoted(std::to_string(ProbableTotalAt(c.state, found)) + " Mb"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Fit,
    testing::Values(FitCase{"ExampleStateOnACd", {"SoundRate=128", "TotalTime=90"}, {}, 700},
                    FitCase{"LargeFrameTwoCds",
                            {"SoundRate=192", "TotalTime=130", "Resolution=720*576"},
                            {130, 192},
                            1400},
                    FitCase{"PlainFitTheProbableTotalDecides",
                            {"SoundRate=128", "TotalTime=90", "MovieType=Extreme movement/color"},
                            {},
                            700},
                    FitCase{"TwentyFiveFramesAndFortyEightKiloHertz",
                            {"SoundRate=96", "TotalTime=12", "FrameRate=25", "KiloHertz=44800"},
                            {12, 96, 25, 48000},
                            25},
                    FitCase{"UncompressedSoundAtElevenKiloHertz",
                            {"SoundRate=176", "TotalTime=30", "KiloHertz=11025",
                             "SoundCodec=No compression (Wav)"},
                            {30, 176, 29.97, 11025, false},
                            400},
                    FitCase{"LeastPositiveRate", {"SoundRate=128", "TotalTime=90"}, {}, 98}),
    ByCaseName);

// The size estimate's example on 700 Mb: the probable total at 894 kbit/s would be 700 Mb, but
// what the rates ask would pass it; the answer says which figure decided and what the other
// leaves. Rates above the probable total's reach are held by it.
TEST(FitExample, OfTheSizeEstimateSaysWhichFigureDecided) {
  const CliResult r = RunCli({"--fit", "700", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Video rate  868");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Fit         fits: 0.3 Mb to spare of 700 Mb");
  EXPECT_EQ(lines.back(),
            "Held        what the rates ask, 699.6 Mb with the AVI overhead and 3.1 % for the "
            "encoder, decides; the probable total, 682 Mb, leaves 18 Mb");
  const CliResult cd = RunCli(
      {"--fit", "cd700", "SoundRate=128", "TotalTime=95", "MovieType=Extreme movement/color"});
  EXPECT_EQ(cd.status, 0);
  EXPECT_NE(cd.out.find("\nFit         fits: 0 Mb to spare of 737 Mb\nHeld        the probable "
                        "total, 737 Mb, decides; what the rates ask, "),
            std::string::npos)
      << cd.out;
}

// A limit that even the rate 1 passes names the figure that passed it; answers that no
// encoder can deliver carry a warning on standard error and in the JSON, with exit status 0.
TEST(FitExample, NamesWhatCannotBeRight) {
  const CliResult none = RunCli({"--fit", "10MB", "SoundRate=128", "TotalTime=10"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "tarvelo-calc: No video rate fits in 10 Mb: even at the rate 1, what the rates ask, "
            "10.7 Mb with the AVI overhead and 3.8 % for the encoder, is more.\n");
  const CliResult small = RunCli({"--json", "--fit", "25MB", "SoundRate=128", "TotalTime=3"});
  EXPECT_EQ(small.status, 0);
  EXPECT_NE(small.err.find("tarvelo-calc: warning: The play time of 3 minutes is under five "
                           "minutes, for which the estimate adds a fifth to the video: the "
                           "probable total is far above what the rates ask.\n"),
            std::string::npos)
      << small.err;
  EXPECT_NE(JsonField(small.out, "warnings").find("\"The play time of 3 minutes is under five"),
            std::string::npos)
      << small.out;
  const CliResult calm = RunCli(
      {"--fit", "50MB", "SoundRate=64", "TotalTime=20", "Resolution=320*288", "FrameRate=25"});
  EXPECT_EQ(calm.status, 0);
  EXPECT_EQ(calm.err, "");
  const CliResult starved =
      RunCli({"--fit", "25MB", "SoundRate=128", "TotalTime=12", "Resolution=720*576"});
  EXPECT_EQ(starved.status, 0);
  EXPECT_EQ(starved.err,
            "tarvelo-calc: warning: The video rate 131 kbit/s gives 0.011 bits per pixel and "
            "frame at 720*576 and 29.97 fps, less than the 0.07 from which an MPEG-4 encoder "
            "follows its rate on moving pictures: the file may come out larger; a smaller frame, "
            "a lower frame rate or less sound leaves more to each pixel.\n");
  const CliResult flooded = RunCli({"--fit", "cd700", "SoundRate=128", "TotalTime=1"});
  EXPECT_EQ(flooded.status, 0);
  EXPECT_NE(flooded.err.find("warning: The video rate 80974 kbit/s gives 12.0 bits per pixel and "
                             "frame at 640*352 and 29.97 fps, more than the 1.5 that an MPEG-4 "
                             "encoder spends on most pictures: the file may come out "
                             "smaller.\n"),
            std::string::npos)
      << flooded.err;
}

// A plain number that is a CD's label is taken as Mb, as before, and a note on standard error
// names the disc; a size with a unit or any other number goes without one. The JSON on
// standard output stays as it was.
struct LabelCase {
  const char* name;
  const char* size;
  // The note without the "tarvelo-calc: note: " in front and the line end; empty when standard
  // error must stay empty.
  std::string note;
};

class DiscLabel : public testing::TestWithParam<LabelCase> {};

// Table and JSON runs must give the same note and still succeed: the note is advice and does not
// change the status.
TEST_P(DiscLabel, IsNamedInANoteBesideTheAnswer) {
  const LabelCase& c = GetParam();
  const std::string err = c.note.empty() ? "" : "tarvelo-calc: note: " + c.note + "\n";
  const CliResult table = RunCli({"--fit", c.size, "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.err, err);
  const CliResult json = RunCli({"--json", "--fit", c.size, "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, err);
  // One line that starts with the usual object shows that the note did not slip into standard
  // output, where it would break a reader of the JSON.
  ASSERT_EQ(Lines(json.out).size(), 1u) << json.out;
  EXPECT_EQ(json.out.rfind("{\"file\":null,", 0), 0u) << json.out;
}

// The label is recognised by value, not by spelling: 650.0 counts as 650, and the note repeats it
// as typed. 699.999999 and 701 show that nearby numbers do not count, and "700MB" that a unit
// settles the question.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DiscLabel,
    testing::Values(LabelCase{"Cd700", "700",
                              "--fit 700 is 700 Mb of 1,000,000 bytes; a CD sold as 700 MB holds "
                              "737 Mb: --fit cd700"},
                    LabelCase{"Cd650WithDecimals", "650.0",
                              "--fit 650.0 is 650 Mb of 1,000,000 bytes; a CD sold as 650 MB "
                              "holds 681 Mb: --fit cd650"},
                    LabelCase{"Cd800", "800",
                              "--fit 800 is 800 Mb of 1,000,000 bytes; a CD sold as 800 MB holds "
                              "829 Mb: --fit cd800"},
                    LabelCase{"WithAUnit", "700MB", ""}, LabelCase{"TheDisc", "cd700", ""},
                    LabelCase{"NoLabel", "701", ""},
                    LabelCase{"JustBelowALabel", "699.999999", ""}),
    ByCaseName);

struct FitStopCase {
  const char* name;
  std::vector<std::string> args;
  // Raw JSON text, so each case writes the surrounding quotation marks itself and escapes those
  // inside the message.
  const char* error;
};

class FitStops : public testing::TestWithParam<FitStopCase> {};

TEST_P(FitStops, WithItsReason) {
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(JsonField(r.out, "error"), GetParam().error);
}

// The limits in the messages are rounded down after the margin is taken off: cd700 is 737.28 Mb,
// so a margin of 650 leaves 87.28, reported as 87. With 736.28 exactly 1 Mb is left, and the
// smallest loss in the subtraction would turn it into 0. The time -1e400 is negative as well as
// too large, and the overflow message must win over the one about the play time.
INSTANTIATE_TEST_SUITE_P(
    Errors, FitStops,
    testing::Values(
        FitStopCase{"RateCountsOnlyInOnePass",
                    {"--fit", "700", "SoundRate=128", "TotalTime=90",
                     "VariableBitRate=1-Pass Quality-based"},
                    R"("--fit needs the encoder mode \"1-Pass\": in the mode \"1-Pass )"
                    R"(Quality-based\" the video rate counts for nothing.")"},
        // The sound alone fills it: only the rate 0, no movie at all, would fit.
        FitStopCase{"NoPositiveRateFits",
                    {"--fit", "90", "SoundRate=128", "TotalTime=90"},
                    R"("No video rate fits in 90 Mb: even the rate 1 gives a probable total of )"
                    R"(91 Mb.")"},
        FitStopCase{"MarginTakesTheRoom",
                    {"--fit", "cd700", "--margin", "650", "SoundRate=128", "TotalTime=90"},
                    R"("No video rate fits in 87 Mb: even the rate 1 gives a probable total of )"
                    R"(91 Mb.")"},
        // 1 Mb is room, if not enough for this movie: the calculation stops, not the usage.
        FitStopCase{"MarginLeavesOneMb",
                    {"--fit", "cd700", "--margin", "736.28", "SoundRate=128", "TotalTime=90"},
                    R"("No video rate fits in 1 Mb: even the rate 1 gives a probable total of )"
                    R"(91 Mb.")"},
        // At a play time of zero or below every rate gives the same or a smaller total.
        FitStopCase{"PlayTimeZero",
                    {"--fit", "700", "SoundRate=128", "TotalTime=0"},
                    R"("--fit needs a play time above zero.")"},
        FitStopCase{"PlayTimeNegative",
                    {"--fit", "700", "SoundRate=128", "TotalTime=-90"},
                    R"("--fit needs a play time above zero.")"},
        // A play time that stops the command itself keeps the command's message.
        FitStopCase{"PlayTimeEmpty",
                    {"--fit", "700", "SoundRate=128", "TotalTime="},
                    R"("Please add a Time Amount")"},
        FitStopCase{"PlayTimeTooLargeToKeep",
                    {"--fit", "700", "SoundRate=128", "TotalTime=-1e400"},
                    R"("Floating point overflow.")"},
        FitStopCase{"InputMessageStopsTheSearch",
                    {"--fit", "700", "TotalTime=90"},
                    R"("Please add a Sound Rate")"}),
    ByCaseName);

// ---- Sizes in any unit, margins and several movies, generated ------------------------------

__extension__ using Wide = __int128;

// A size written as the command line takes it, and its exact value: bytes = num / den.
struct GivenSize {
  std::string text;
  // Kept as a fraction so that sizes with decimals stay exact; den is 1 or a power of ten and so
  // positive, which the cross-multiplied comparisons rely on.
  Wide num, den;
};

// Units and discs from their definitions: a disc holds whole sectors of 2,048 bytes.
GivenSize RandomSize(tarvelo::test::Random& random, std::int64_t aboutMb) {
  struct Unit {
    const char* name;
    std::int64_t bytes;
  };
  // The spellings differ on purpose: "mib" must be read like "MiB", and "Mb" is the same 1,000,000
  // bytes as "MB", not bits.
  static const std::vector<Unit> kUnits = {{"B", 1},           {"kB", 1000},       {"KiB", 1024},
                                           {"MB", 1000000},    {"mib", 1048576},   {"Mb", 1000000},
                                           {"GB", 1000000000}, {"GiB", 1073741824}};
  // The discs carry their size in the name and take no account of aboutMb, so a drawn size can lie
  // far from the one asked for.
  static const std::vector<GivenSize> kDiscs = {
      {"cd650", 333000 * Wide{2048}, 1}, {"CD700", 360000 * Wide{2048}, 1},
      {"cd800", 405000 * Wide{2048}, 1}, {"dvd5", 2295104 * Wide{2048}, 1},
      {"dvd9", 4171712 * Wide{2048}, 1}, {"bd25", 12219392 * Wide{2048}, 1}};
  // One draw in four gives a plain number, one a disc, and the remaining two a number with a unit.
  switch (random.Below(4)) {
    case 0: return {std::to_string(aboutMb), aboutMb * Wide{1000000}, 1};
    case 1: return random.Pick(kDiscs);
    default: {
      const Unit& unit = random.Pick(kUnits);
      const int decimals = static_cast<int>(random.Below(4));
      // Becomes 10 to the power of decimals and serves as the denominator: the digits are drawn as
      // a whole number and the point is set afterwards.
      Wide scale = 1;
      for (int i = 0; i < decimals; ++i) scale *= 10;
      // About aboutMb, give or take the digits that the unit leaves.
      const auto mantissa =
          static_cast<std::int64_t>(aboutMb * Wide{1000000} * scale / unit.bytes) +
          static_cast<std::int64_t>(random.Below(1000));
      // Zeros in front make sure that a digit stands before the point. With the mantissa 5 and two
      // decimals, "5" grows to "005" and the point makes it "0.05", which matches the fraction 5 /
      // 100.
      std::string digits = std::to_string(mantissa);
      while (static_cast<int>(digits.size()) <= decimals) digits.insert(0, "0");
      if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
      // Half of the sizes get a blank before the unit, since "4.7 gb" and "4.7GB" must both be
      // read.
      return {digits + (random.OneIn(2) ? " " : "") + unit.name, mantissa * Wide{unit.bytes},
              scale};
    }
  }
}

// The greatest whole unit of `unit` bytes within the size less the margin.
std::int64_t Limit(const GivenSize& size, const GivenSize* margin, int percentHundredths,
                   std::int64_t unit = 1000000) {
  Wide num = size.num, den = size.den * unit;
  if (percentHundredths > 0) {
    num *= 10000 - percentHundredths;
    den *= 10000;
  } else if (margin) {
    num = num * margin->den - margin->num * size.den;
    den *= margin->den;
  }
  const Wide mb = num / den - (num % den != 0 && num < 0 ? 1 : 0);
  return static_cast<std::int64_t>(mb);
}

// The probable total of a movie at a rate, by the Calculate command; the greatest number when
// the command stops there (too large to keep).
std::int64_t TotalAt(const std::string& file, std::int64_t rate) {
  // The setting on the command line must take the place of the rate saved in the file, or each
  // call would measure the same movie.
  const CliResult r = RunCli({"--json", file, "VideoRate=" + std::to_string(rate)});
  // A quarter of the range leaves room to add up to four such totals without overflow; the callers
  // sum at most three movies. The value still exceeds any limit that the tests use, so a stopped
  // calculation counts as too large.
  if (r.status != 0) return std::numeric_limits<std::int64_t>::max() / 4;
  return std::stoll(JsonField(r.out, "probable_total_mb"));
}

std::int64_t SumAt(const std::vector<std::string>& files, std::int64_t rate) {
  std::int64_t sum = 0;
  for (const std::string& file : files) sum += TotalAt(file, rate);
  return sum;
}

// A movie's file and what its rates ask.
struct Movie {
  std::string file;
  MovieRates rates;
};

Movie RandomMovie(tarvelo::test::Random& random, const std::string& path) {
  const std::vector<std::string> kTypes = {"Extreme movement/color", "High action, Lots of color",
                                           "Med action, Story action", "Low action, Low movement"};
  const std::vector<std::string> kCodecs = {"DivX MPEG-4", "DivX MPEG-5.00 Pro",
                                            "DivX MPEG-5.01 Pro", "DivX MPEG-5.02 Pro"};
  const std::vector<std::string> kSampleRates = {"44800", "44100", "22050", "11025"};
  const std::vector<std::string> kSoundModes = {"Stereo", "Mono", "Dolby 5.1"};
  const std::vector<std::string> kResolutions = {"720*576", "640*352", "320*288"};
  const std::vector<std::string> kFrameRates = {"29.97", "25", "20"};
  const std::vector<std::string> kPerformance = {"Slowest", "Slow", "Medium", "Fast", "Fastest"};
  MovieRates rates;
  rates.soundKbps = 32 * (1 + static_cast<std::int64_t>(random.Below(10)));
  const std::string minutes = std::to_string(1 + random.Below(180)) + (random.OneIn(3) ? ".5" : "");
  rates.minutes = std::stod(minutes);
  const std::string kiloHertz = random.Pick(kSampleRates), frameRate = random.Pick(kFrameRates);
  rates.sampleHz = kiloHertz == "44800" ? 48000 : std::stod(kiloHertz);  // the 48000 button
  rates.fps = std::stod(frameRate);
  const std::vector<std::string> settings = {"VideoRate=1",
                                             "SoundRate=" + std::to_string(rates.soundKbps),
                                             "TotalTime=" + minutes,
                                             "VideoCodec=" + random.Pick(kCodecs),
                                             "KiloHertz=" + kiloHertz,
                                             "SoundMode=" + random.Pick(kSoundModes),
                                             "Resolution=" + random.Pick(kResolutions),
                                             "FrameRate=" + frameRate,
                                             "MovieType=" + random.Pick(kTypes),
                                             "VariableBitRate=1-Pass",
                                             "Performance/Quality=" + random.Pick(kPerformance)};
  std::vector<std::string> args = {"--save", path};
  args.insert(args.end(), settings.begin(), settings.end());
  const CliResult saved = RunCli(args);
  EXPECT_EQ(saved.status, 0) << saved.err;
  return {path, rates};
}

// The rate that --fit finds fits, and the next whole rate does not, for sizes in every form,
// with and without a margin, for one movie and for several on one disc (--together) or each on
// its own. The judge is the Calculate command at single rates, not the search.
TEST(FitProperty, TheRateFoundFitsAndTheNextDoesNot) {
  SKIP_IN_QUICK_LOOP();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    tarvelo::test::Random random(seed);
    tarvelo::test::TempFolder folder;
    std::vector<std::string> files;
    std::vector<MovieRates> rates;
    const std::size_t count = 1 + random.Below(3);
    for (std::size_t i = 0; i < count; ++i) {
      Movie movie = RandomMovie(random, folder.Path("movie" + std::to_string(i) + ".Tvl"));
      files.push_back(movie.file);
      rates.push_back(movie.rates);
    }
    const bool together = count > 1 && !random.OneIn(3);

    const auto aboutMb = static_cast<std::int64_t>(50 + random.Below(3000) * count);
    const GivenSize size = RandomSize(random, aboutMb);
    std::vector<std::string> args = {"--json", "--fit", size.text};
    std::optional<GivenSize> margin;
    int percent = 0;  // hundredths
    if (random.OneIn(3)) {
      percent = 1 + static_cast<int>(random.Below(2000));
      args.insert(args.end(), {"--margin", std::to_string(percent / 100) + "." +
                                               std::to_string(percent % 100 / 10) +
                                               std::to_string(percent % 10) + "%"});
    } else if (random.OneIn(2)) {
      margin = RandomSize(random, 1 + static_cast<std::int64_t>(random.Below(40)));
      if (margin->num * size.den >= size.num * margin->den)
        margin.reset();  // a margin must leave room
      else
        args.insert(args.end(), {"--margin", margin->text});
    }
    if (together) args.push_back("--together");
    args.insert(args.end(), files.begin(), files.end());
    const std::int64_t limit = Limit(size, margin ? &*margin : nullptr, percent);
    const auto limitBytes =
        static_cast<double>(Limit(size, margin ? &*margin : nullptr, percent, 1));
    SCOPED_TRACE(testing::PrintToString(args) + " limit " + std::to_string(limit));

    const CliResult r = RunCli(args);
    const std::vector<std::string> lines = Lines(r.out);
    // The movies that share one rate, each with the line that reports its rate.
    struct Fitted {
      std::vector<std::string> files;
      std::vector<MovieRates> rates;
      std::string line;
    };
    std::vector<Fitted> fitted;
    if (together)
      fitted.push_back({files, rates, lines.back()});
    else
      for (std::size_t i = 0; i < count; ++i)
        fitted.push_back({{files[i]}, {rates[i]}, lines.at(i)});
    for (const Fitted& f : fitted) {
      const std::string& line = f.line;
      const auto ratesAt = [&](std::int64_t rate) {
        double sum = 0;
        for (const MovieRates& m : f.rates) sum += RatesAt(m, rate).Plain();
        return sum;
      };
      const std::int64_t least = SumAt(f.files, 1);
      if (least > limit) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(line.find("No video rate fits in " + std::to_string(limit) +
                            " Mb: even the "
                            "rate 1 gives a probable total of " +
                            std::to_string(least) + " Mb."),
                  std::string::npos)
            << line;
        continue;
      }
      if (ratesAt(1) > limitBytes) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(line.find(": even at the rate 1, what the rates ask, "), std::string::npos)
            << line;
        continue;
      }
      const std::int64_t rate = std::stoll(JsonField(line, "fit_rate"));
      const std::int64_t total = SumAt(f.files, rate);
      EXPECT_LE(total, limit) << line;
      EXPECT_LE(ratesAt(rate), limitBytes) << line;
      const bool last = rate == std::numeric_limits<std::int32_t>::max();
      const bool probableStops = !last && SumAt(f.files, rate + 1) > limit;
      const bool ratesStop = !last && ratesAt(rate + 1) > limitBytes;
      EXPECT_TRUE(last || probableStops || ratesStop) << line;
      EXPECT_EQ(JsonField(line, "limit_mb"), std::to_string(limit));
      EXPECT_EQ(JsonField(line, "limit_bytes"),
                std::to_string(static_cast<std::int64_t>(limitBytes)));
      EXPECT_EQ(JsonField(line, "probable_spare_mb"), std::to_string(limit - total));
      EXPECT_NEAR(std::stod(JsonField(line, "rates_spare_mb")), (limitBytes - ratesAt(rate)) / 1e6,
                  1e-6);
      // The figure that stops the next rate decided, and its room is the one shown.
      if (probableStops != ratesStop) {
        EXPECT_EQ(JsonField(line, "decided_by"),
                  probableStops ? "\"probable_total\"" : "\"rates\"");
      }
      if (JsonField(line, "decided_by") == "\"probable_total\"") {
        EXPECT_EQ(JsonField(line, "spare_mb"), std::to_string(limit - total));
      }
    }
  }
}

// A blank before the percent sign makes it an argument of its own; it belongs to the share
// before it, with "=" or without, for the margin as for the confidence.
TEST(FitShares, TakeAPercentSignThatStandsApart) {
  tarvelo::test::TempFolder folder;
  const std::string learned = folder.Path("learned.cal");
  // The order of the ratios does not matter for the 90 % figure below. Sorted they are 1.0, 1.1,
  // 1.2, 1.3 and 1.4; 0.9 of the four steps between them is 3.6, which gives 1.3 + 0.6 * 0.1 =
  // 1.36.
  tarvelo::test::WriteBytes(learned, CalibrationText({1.2, 1.4, 1.0, 1.3, 1.1}));
  const std::vector<std::string> movie = {"SoundRate=128", "TotalTime=90"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--fit", "cd700", "--calibration", learned});
    args.insert(args.end(), movie.begin(), movie.end());
    return RunCli(args);
  };
  const CliResult whole = run({"--margin", "2%", "--confidence", "90%"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // 2 % off the 737.28 Mb of a cd700 leaves 722.5344, so the limit is 722. This pins the reference
  // run, so that the comparison below cannot pass with both shares ignored.
  EXPECT_NE(whole.out.find(" of 722 Mb as calibrated\n"), std::string::npos) << whole.out;
  EXPECT_NE(whole.out.find("; at 90.0 %: x1.360;"), std::string::npos) << whole.out;
  for (const std::vector<std::string>& apart :
       {std::vector<std::string>{"--margin", "2", "%", "--confidence", "90", "%"},
        std::vector<std::string>{"--margin=2", "%", "--confidence=90", "%"}}) {
    const CliResult r = run(apart);
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output must be equal, so a stray "%" may neither be dropped with an effect nor be
    // taken for a file.
    EXPECT_EQ(r.out, whole.out);
  }
}

// ---- Sizes from their definitions -------------------------------------------------------------

struct SizeCase {
  const char* name;
  const char* size;
  const char* margin;  // none when empty
  // Can be negative: 700 less a margin of 701 is -1 and is not raised to zero. At the other end a
  // huge size is capped at 2147483647, the largest 32-bit number.
  std::int64_t limitMb;
};

class SizeLimit : public testing::TestWithParam<SizeCase> {};

// Calls the parsers and LimitMb directly, without running the command, so a failure here points at
// the arithmetic and not at the reading of arguments.
TEST_P(SizeLimit, IsTheWholeMbWithinSizeLessMargin) {
  const SizeCase& c = GetParam();
  const std::optional<Size> size = ParseSize(c.size);
  ASSERT_TRUE(size);
  // A margin left at its defaults takes nothing off: "700" without one must give 700.
  const std::optional<Margin> margin = *c.margin ? ParseMargin(c.margin) : Margin{};
  ASSERT_TRUE(margin);
  EXPECT_EQ(LimitMb(*size, *margin), c.limitMb);
}

// Mb is 1,000,000 bytes; each figure below is worked out by hand from the unit's definition.
INSTANTIATE_TEST_SUITE_P(
    Units, SizeLimit,
    testing::Values(SizeCase{"PlainWholeMb", "700", "", 700},
                    SizeCase{"PlainWithDecimals", "700.999999", "", 700},
                    SizeCase{"DecimalGigabytes", "4.7GB", "", 4700},  // 4,700,000,000
                    SizeCase{"GigabytesInSmallLetters", "4.7 gb", "", 4700},
                    SizeCase{"Mebibytes", "700MiB", "", 734},  // 734,003,200
                    SizeCase{"Gibibyte", "1GiB", "", 1073},    // 1,073,741,824
                    SizeCase{"Kilobytes", "1500000KB", "", 1500},
                    SizeCase{"Kibibytes", "1500000KiB", "", 1536},  // 1,536,000,000
                    SizeCase{"Bytes", "737279999B", "", 737},
                    SizeCase{"BytesToTheByte", "1000000B", "", 1},
                    SizeCase{"MicroMegabyte", "0.000001MB", "", 0},
                    SizeCase{"Cd650", "cd650", "", 681},  // 333,000 x 2,048 = 681,984,000
                    SizeCase{"Cd700", "CD700", "", 737},  // 360,000 x 2,048 = 737,280,000
                    SizeCase{"Cd800", "cd800", "", 829},  // 405,000 x 2,048 = 829,440,000
                    SizeCase{"Dvd5", "dvd5", "", 4700},   // 2,295,104 x 2,048 = 4,700,372,992
                    SizeCase{"Dvd9", "dvd9", "", 8543},   // 4,171,712 x 2,048 = 8,543,666,176
                    SizeCase{"Bd25", "bd25", "", 25025},  // 12,219,392 x 2,048
                    SizeCase{"Bd50", "bd50", "", 50050},  // 24,438,784 x 2,048
                    SizeCase{"MarginInMb", "cd700", "10", 727},
                    SizeCase{"MarginInMebibytes", "cd700", "10MiB", 726},  // 737.28 - 10.48576
                    SizeCase{"MarginAsPercentage", "700", "1.5%", 689},    // 689.5
                    SizeCase{"MarginOfAWholeHundredPercent", "700", "100%", 0},
                    SizeCase{"MarginThatLeavesExactlyAWholeMb", "4.7GB", "0.5GB", 4200},
                    SizeCase{"MarginBeyondTheSize", "700", "701", -1},
                    SizeCase{"BeyondAnyProbableTotal", "999999999999999GiB", "", 2147483647}),
    ByCaseName);

// ---- Several movies on one disc ---------------------------------------------------------------

class Together : public SavedMovies {};

TEST_F(Together, PrintsEachMovieAtTheSharedRateAndTheirSum) {
  const std::string a = Movie("a.Tvl", {"VideoRate=1", "SoundRate=128", "TotalTime=90"});
  const std::string b = Movie("b.Tvl", {"VideoRate=1", "SoundRate=96", "TotalTime=45"});
  const CliResult r = RunCli({"--fit", "cd700", "--together", a, b});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  const std::string rate = lines.at(1).substr(12);  // "File ...", "Video rate  N"
  const std::int64_t sum = TotalAt(a, std::stoll(rate)) + TotalAt(b, std::stoll(rate));
  // What the two movies' rates ask, at the rate found and the next: the rates decide.
  const auto ratesAt = [](std::int64_t at) {
    return RatesAt({90, 128}, at).Plain() + RatesAt({45, 96}, at).Plain();
  };
  const double limit = 360000.0 * 2048;
  ASSERT_LE(ratesAt(std::stoll(rate)), limit);
  ASSERT_GT(ratesAt(std::stoll(rate) + 1), limit);
  const std::string spare = Fixed(std::floor((limit - ratesAt(std::stoll(rate))) / 1e5) / 10, 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Together    2 movies at the video rate " + rate + ": " +
                                         std::to_string(sum) + " Mb, fits: " + spare +
                                         " Mb to spare of 737.28 Mb");
  // The encoder's share: its tolerance over the two video streams.
  const auto share = [](std::int64_t at) {
    const tarvelo::test::RatesFigures a = RatesAt({90, 128}, at), b = RatesAt({45, 96}, at);
    return (a.Plain() - a.withContainer + b.Plain() - b.withContainer) / (a.video + b.video);
  };
  EXPECT_EQ(lines.back(),
            "Held        what the rates ask, " + Fixed(ratesAt(std::stoll(rate)) / 1e6, 1) +
                " Mb with the AVI overhead and " + Fixed(share(std::stoll(rate)) * 100, 1) +
                " % for the encoder, decides; the probable total, " + std::to_string(sum) +
                " Mb, leaves " + std::to_string(737 - sum) + " Mb");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Video rate  " + rate), 2);

  const std::vector<std::string> json =
      Lines(RunCli({"--json", "--fit=cd700", "--together", a, b}).out);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(
      json[2].rfind("{\"together\":{\"files\":2,\"probable_total_mb\":" + std::to_string(sum) +
                        ",\"fit_rate\":" + rate + ",\"limit_mb\":737,\"spare_mb\":" + spare +
                        ",\"limit_bytes\":737280000,\"decided_by\":\"rates\","
                        "\"probable_spare_mb\":" +
                        std::to_string(737 - sum) + ",",
                    0),
      0u)
      << json[2];
}

TEST_F(Together, AMovieThatStopsLeavesNoCommonRate) {
  const std::string a = Movie("a.Tvl", {"VideoRate=1", "SoundRate=128", "TotalTime=90"});
  // The mode is what stops this movie: its video rate has no say in the size, so --fit cannot
  // search with it. The first movie alone would be fine.
  const std::string b = Movie("b.Tvl", {"VideoRate=1", "SoundRate=128", "TotalTime=90",
                                        "VariableBitRate=2-Pass First Pass"});
  const CliResult r = RunCli({"--json", "--fit", "dvd5", "--together", a, b});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;  // only the one that stopped, then the group
  EXPECT_EQ(JsonField(lines[0], "file"), Quoted(b));
  // "files" counts the FILEs given, not the lines above it.
  EXPECT_EQ(lines[1], R"({"together":{"files":2,"error":"No common video rate: 1 of 2 )"
                      R"(calculations stopped."}})");

  // The same file given twice counts twice, so the rate 1 needs 2 * 91 = 182 Mb. 3 % of a dvd5,
  // 4,700.37 Mb, is 141.01, which leaves 141. Here no single movie stops but the group does, so
  // the message names --together.
  const CliResult table = RunCli({"--fit", "dvd5", "--together", a, a, "--margin", "97%"});
  EXPECT_EQ(table.status, 1);
  EXPECT_EQ(table.out, "");
  EXPECT_EQ(table.err,
            "tarvelo-calc: --together: No video rate fits in 141 Mb: even the rate 1 "
            "gives a probable total of 182 Mb.\n");
}

// ---- The room left, as the table and JSON give it -------------------------------------------

struct SpareCase {
  const char* name;
  bool together, calibrated;
};

class Spare : public testing::TestWithParam<SpareCase> {};

// With a calibration the room is the limit less the expected total, a fraction; the worst ratio
// x1.1 of the fixture leaves one. Where what the rates ask decides, the room is a fraction of
// the limit in bytes.
TEST_P(Spare, InJsonIsTheRoomThatTheTableShows) {
  tarvelo::test::TempFolder folder;
  std::vector<std::string> args = {"--fit", "cd700"};
  if (GetParam().calibrated) {
    tarvelo::test::WriteBytes(folder.Path("learned.cal"), CalibrationText({1.1, 1.0, 0.9}));
    args.insert(args.end(), {"--calibration", folder.Path("learned.cal")});
  }
  if (GetParam().together) {
    for (const char* movie : {"a.Tvl", "b.Tvl"})
      ASSERT_EQ(
          RunCli({"--save", folder.Path(movie), "VideoRate=1", "SoundRate=96", "TotalTime=45"})
              .status,
          0);
    args.insert(args.end(), {"--together", folder.Path("a.Tvl"), folder.Path("b.Tvl")});
  } else {
    args.insert(args.end(), {"SoundRate=128", "TotalTime=90"});
  }
  const CliResult table = RunCli(args);
  ASSERT_EQ(table.status, 0) << table.err;
  std::smatch spare;
  ASSERT_TRUE(std::regex_search(
      table.out, spare,
      std::regex("fits: ([0-9.]+) Mb to spare of (737|737.28) Mb( as calibrated)?")))
      << table.out;
  // A fraction where it is not the probable total's room in whole Mb.
  EXPECT_EQ(spare[1].str().find('.') != std::string::npos,
            GetParam().calibrated || spare[2] == "737.28")
      << spare[0];

  args.insert(args.begin(), "--json");
  const CliResult json = RunCli(args);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(JsonField(Lines(json.out).back(), "spare_mb"), spare[1].str()) << json.out;
}

INSTANTIATE_TEST_SUITE_P(Fits, Spare,
                         testing::Values(SpareCase{"Alone", false, false},
                                         SpareCase{"AloneCalibrated", false, true},
                                         SpareCase{"Together", true, false},
                                         SpareCase{"TogetherCalibrated", true, true}),
                         ByCaseName);

}  // namespace
}  // namespace tarvelo::cli::test
