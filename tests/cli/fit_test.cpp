// --fit: the greatest whole video rate whose probable total stays within SIZE.

#include <gtest/gtest.h>

#include <regex>

#include "CliRun.h"
#include "TableCase.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// The probable total for a video rate, by the Calculate command itself.
int ProbableTotalAt(const std::vector<std::string>& state, long long rate) {
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), state.begin(), state.end());
  args.push_back("VideoRate=" + std::to_string(rate));
  const std::string total = JsonField(RunCli(args).out, "probable_total");
  return std::stoi(total.substr(1));
}

struct FitCase {
  const char* name;
  std::vector<std::string> state;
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
  EXPECT_LE(ProbableTotalAt(c.state, found), c.sizeMb);
  EXPECT_GT(ProbableTotalAt(c.state, found + 1), c.sizeMb);
  EXPECT_EQ(JsonField(r.out, "probable_total"),
            Quoted(std::to_string(ProbableTotalAt(c.state, found)) + " Mb"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Fit,
    testing::Values(
        FitCase{"ExampleStateOnACd", {"SoundRate=128", "TotalTime=90"}, 700},
        FitCase{"LargeFrameTwoCds", {"SoundRate=192", "TotalTime=130", "Resolution=720*576"}, 1400},
        // The sound alone fills it: only the rate 0 fits.
        FitCase{"OnlyRateZero", {"SoundRate=128", "TotalTime=90"}, 90}),
    ByCaseName);

TEST(FitExample, OfTheSizeEstimateIsRate894) {
  const CliResult r = RunCli({"--fit", "700", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Video rate  894");
}

struct FitStopCase {
  const char* name;
  std::vector<std::string> args;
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

INSTANTIATE_TEST_SUITE_P(
    Errors, FitStops,
    testing::Values(
        FitStopCase{"RateCountsOnlyInOnePass",
                    {"--fit", "700", "SoundRate=128", "TotalTime=90",
                     "VariableBitRate=1-Pass Quality-based"},
                    R"("--fit needs the encoder mode \"1-Pass\": in the mode \"1-Pass )"
                    R"(Quality-based\" the video rate counts for nothing.")"},
        FitStopCase{"EvenRateZeroOvershoots",
                    {"--fit", "89", "SoundRate=128", "TotalTime=90"},
                    R"("No video rate fits in 89 Mb: even the rate 0 gives a probable total of )"
                    R"(90 Mb.")"},
        // At a play time of zero or below every rate gives the same or a smaller total.
        FitStopCase{"PlayTimeZero",
                    {"--fit", "700", "SoundRate=128", "TotalTime=0"},
                    R"("--fit needs a play time above zero.")"},
        FitStopCase{"PlayTimeNegative",
                    {"--fit", "700", "SoundRate=128", "TotalTime=-90"},
                    R"("--fit needs a play time above zero.")"},
        FitStopCase{"PlayTimeThatReadsAsZero",
                    {"--fit", "700", "SoundRate=128", "TotalTime=none"},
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

}  // namespace
}  // namespace tarvelo::cli::test
