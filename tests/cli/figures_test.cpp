// The figures and the messages of tarvelo-calc are those of the window's Calculate command.

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TableCase.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// The size estimate's example state: the start-up state with these three.
const std::vector<std::string> kExampleSettings = {"VideoRate=1500", "SoundRate=128",
                                                   "TotalTime=90"};

// The order is what makes a case work: the example state goes in first and the case's own settings
// after it. {"VideoRate=700"} so replaces the rate 1500, while SoundRate stays 128 and TotalTime
// stays 90.
std::vector<std::string> Args(std::vector<std::string> extra) {
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), kExampleSettings.begin(), kExampleSettings.end());
  args.insert(args.end(), extra.begin(), extra.end());  // of a repeated key the last counts
  return args;
}

struct FigureCase {
  const char* name;
  std::vector<std::string> settings;  // on top of the example state
  int videoMb, audioMb;
  const char* probableTotal;
  // Both texts are compared to the character, blanks included. In the cases the number in cdSize
  // stands right-aligned in six columns, as in "  1063 Mb" and "    55 Mb", while probableTotal
  // has no padding.
  const char* cdSize;
};

class EstimateFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(EstimateFigures, AreTheWindowsFigures) {
  const FigureCase& c = GetParam();
  const CliResult r = RunCli(Args(c.settings));
  // A run that stopped has no figures to compare, so the test ends here and shows both streams
  // instead of four misleading mismatches.
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // JsonField gives a value as it stands in the JSON: numbers compare as bare digits, while texts
  // keep their quotation marks and need Quoted on the expected side.
  EXPECT_EQ(JsonField(r.out, "video_mb"), std::to_string(c.videoMb));
  EXPECT_EQ(JsonField(r.out, "audio_mb"), std::to_string(c.audioMb));
  EXPECT_EQ(JsonField(r.out, "probable_total"), Quoted(c.probableTotal));
  EXPECT_EQ(JsonField(r.out, "cd_size"), Quoted(c.cdSize));
}

// Several cases only make sense together. Rates 75 and 125 stand in the ratio of 4.5 to 7.5 and
// must give 4 and 8: always rounding halves up would give 5 and 8, always down 4 and 7. Around
// five minutes the video figure is not monotone, 55 at 4.99 but 46 at 5, while the audio figure is
// 7 at both. A negative time turns the video figure and the probable total negative, but not the
// audio figure or the CD size.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, EstimateFigures,
    testing::Values(
        FigureCase{"ExampleState", {}, 826, 138, "1114 Mb", "  1063 Mb"},
        FigureCase{"Rate700", {"VideoRate=700"}, 385, 138, "567 Mb", "   541 Mb"},
        FigureCase{"QualityBasedTakesTheQuantizer",
                   {"VariableBitRate=1-Pass Quality-based", "Resolution=720*576", "FrameRate=25",
                    "MovieType=Extreme movement/color", "VideoCodec=DivX MPEG-5.02 Pro",
                    "Performance/Quality=Fastest"},
                   468,
                   138,
                   "670 Mb",
                   "   639 Mb"},
        FigureCase{"WavDolbyAt48000",
                   {"TotalTime=60", "SoundRate=256", "KiloHertz=44800", "SoundMode=Dolby 5.1",
                    "SoundCodec=No compression (Wav)"},
                   551,
                   5529,
                   "4277 Mb",
                   "  4082 Mb"},
        FigureCase{"ShortTimeRaisedForVideoOnly", {"TotalTime=4"}, 44, 6, "58 Mb", "    55 Mb"},
        FigureCase{"TimeOfFiveNotRaised", {"TotalTime=5"}, 46, 7, "62 Mb", "    59 Mb"},
        FigureCase{"JustUnderFiveRaised", {"TotalTime=4.99"}, 55, 7, "73 Mb", "    70 Mb"},
        FigureCase{
            "HalfRoundsDownToEven",
            {"VideoCodec=DivX MPEG-4", "MovieType:=none of them", "TotalTime=10", "VideoRate=75"},
            4,
            15,
            "14 Mb",
            "    13 Mb"},
        FigureCase{
            "HalfRoundsUpToEven",
            {"VideoCodec=DivX MPEG-4", "MovieType:=none of them", "TotalTime=10", "VideoRate=125"},
            8,
            15,
            "19 Mb",
            "    18 Mb"},
        FigureCase{"NegativeTime", {"TotalTime=-90"}, -991, 138, "-664 Mb", "   634 Mb"},
        FigureCase{"SecondPassTakesTheQuantizer",
                   {"VariableBitRate=2-Pass First Pass"},
                   2,
                   138,
                   "92 Mb",
                   "    88 Mb"}),
    ByCaseName);

// The sums show that the signs carry through: -991 + 138 = -853 for the plain total, and -754 + 90
// = -664 for the probable one. The sound stays positive although the time is negative.
TEST(EstimateTexts, NegativeEstimateShowsEveryTextAsTheWindowDoes) {
  const CliResult r = RunCli(Args({"TotalTime=-90"}));
  EXPECT_EQ(JsonField(r.out, "video"), Quoted("-991 Mb"));
  EXPECT_EQ(JsonField(r.out, "total"), Quoted("-853 Mb"));
  EXPECT_EQ(JsonField(r.out, "probable_video"), Quoted("-754 Mb"));
  EXPECT_EQ(JsonField(r.out, "probable_audio"), Quoted("90 Mb"));
  // The status is a JSON array, compared as raw text, so the order of its three entries and the
  // lack of blanks between them count too.
  EXPECT_EQ(JsonField(r.out, "status"),
            R"(["DivX MPEG-5.00 Pro = -754 Mb","MPEG Layer-3 = 90 Mb","Total Size = -664 Mb"])");
}

// ---- Messages and failures ------------------------------------------------------------------

struct StopCase {
  const char* name;
  // These are the whole arguments, not additions to the example state: Args would supply the very
  // rate or time that a case leaves out.
  std::vector<std::string> settings;
  const char* message;  // as the window's box shows it
  const char* key;      // what standard error names, when it names a key
};

class Stops : public testing::TestWithParam<StopCase> {};

// Each case runs twice with the same settings, once for JSON and once for the table, because the
// message goes to standard output in the first form and to standard error in the second.
TEST_P(Stops, WithTheWindowsMessageInJsonAndOnStandardError) {
  const StopCase& c = GetParam();
  std::vector<std::string> args = c.settings;
  args.insert(args.begin(), "--json");
  const CliResult json = RunCli(args);
  EXPECT_EQ(json.status, 1);
  // The JSON gives the message without the key. "file" is null because the settings come from the
  // command line and no FILE is named.
  EXPECT_EQ(json.out, "{\"file\":null,\"error\":\"" + std::string(c.message) + "\"}\n");

  // Drops the "--json" put in front above, which leaves exactly the case's settings.
  args.erase(args.begin());
  const CliResult table = RunCli(args);
  EXPECT_EQ(table.status, 1);
  EXPECT_EQ(table.out, "");
  // An empty key leaves out its prefix and colon. With a key the line reads "tarvelo-calc:
  // VideoRate: Please add a Video Bit Rate".
  EXPECT_EQ(table.err,
            "tarvelo-calc: " + (*c.key ? std::string(c.key) + ": " : "") + c.message + "\n");
}

// NoSoundRate also lacks the time, yet expects the message about the sound rate, which fixes the
// order of the two checks. "1-pass" is refused where "1-Pass" is a mode, so case counts. 1e308 is
// still below the largest double, about 1.8e308, and its overflow message names no key.
INSTANTIATE_TEST_SUITE_P(
    InputMessagesAndFailures, Stops,
    testing::Values(
        StopCase{"NoVideoRate",
                 {"SoundRate=128", "TotalTime=90"},
                 "Please add a Video Bit Rate",
                 "VideoRate"},
        StopCase{"NoSoundRate", {"VideoRate=1500"}, "Please add a Sound Rate", "SoundRate"},
        StopCase{
            "NoTime", {"VideoRate=1500", "SoundRate=128"}, "Please add a Time Amount", "TotalTime"},
        StopCase{"NoMovieType",
                 {"VideoRate=1500", "SoundRate=128", "TotalTime=90", "MovieType:="},
                 "Please Select an appropriate Movie Type",
                 "MovieType"},
        StopCase{"ModeWithSmallLetter",
                 {"VideoRate=1500", "SoundRate=128", "TotalTime=90", "VariableBitRate:=1-pass"},
                 "Please Select an appropriate Variable Bitrate Mode (PS at the moment only "
                 "1-Pass worx)",
                 "VariableBitRate"},
        StopCase{"RateNotAWholeNumber",
                 {"VideoRate=12a", "SoundRate=128", "TotalTime=90"},
                 "'12a' is not a valid integer value.",
                 "VideoRate"},
        // Quotes keep the blanks that a value would otherwise lose, as in a file.
        StopCase{"QuotedTrailingBlank",
                 {"VideoRate=1500", "SoundRate='128 '", "TotalTime=90"},
                 "'128 ' is not a valid integer value.",
                 "SoundRate"},
        StopCase{"QuotedBlankRate",
                 {"VideoRate=\" \"", "SoundRate=128", "TotalTime=90"},
                 "' ' is not a valid integer value.",
                 "VideoRate"},
        StopCase{"TimeTooLargeToKeep",
                 {"VideoRate=1500", "SoundRate=128", "TotalTime=1e308"},
                 "Floating point overflow.",
                 ""}),
    ByCaseName);

}  // namespace
}  // namespace tarvelo::cli::test
