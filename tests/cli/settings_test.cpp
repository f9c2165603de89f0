// KEY=VALUE: each key does what its step of the file loader does, and nothing else.

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TableCase.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

struct SettingCase {
  const char* name;
  std::vector<std::string> settings;  // on top of the example state
  const char* field;
  std::string expected;  // the field's JSON text
};

class Setting : public testing::TestWithParam<SettingCase> {};

TEST_P(Setting, ActsAsItsStepOfTheLoader) {
  std::vector<std::string> args = kJsonExample;
  args.insert(args.end(), GetParam().settings.begin(), GetParam().settings.end());
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(JsonField(r.out, GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Setting,
    testing::Values(
        // A file that held only this key would empty the encoder mode and every other box of
        // its section; the setting leaves them as they were.
        SettingCase{"OneKeyLeavesTheOtherBoxesAlone",
                    {"MaxKeyFrame=250"},
                    "options",
                    Quoted("-b1 1500 -key 250 -dr 12,2,2000,10,20 -sc 50 -pq 5")},
        SettingCase{"KeysMatchWithoutLetterCase",
                    {"maxkeyframe=250", "PERFORMANCE/QUALITY=Fast"},
                    "options",
                    Quoted("-b1 1500 -key 250 -dr 12,2,2000,10,20 -sc 50 -pq 2")},
        // The cartoon box's reaction puts a cartoon type in; the movie type given wins over it
        // whatever the order on the command line, as in a file (8100000 less 9.4 % and 1 %).
        SettingCase{"MovieTypeWinsOverTheCartoonReaction",
                    {"MovieType=Med movement 2D animation", "Cartoon=True"},
                    "video_mb",
                    "727"},
        SettingCase{"CartoonReactionPutsItsType", {"Cartoon=True"}, "video_mb", "826"},
        // The codec boxes are aligned afterwards: the old codec forces "1-Pass" and switches
        // the advanced options off, so the performance counts no more.
        SettingCase{"OldCodecForcesOnePass",
                    {"VariableBitRate=2-Pass First Pass", "Performance/Quality=Fastest",
                     "VideoCodec=DivX MPEG-4"},
                    "video_mb",
                    "834"},
        SettingCase{"SampleRateToken", {"KiloHertz=22050"}, "audio_mb", "69"},
        SettingCase{"SoundModeToken", {"SoundMode=Mono"}, "audio_mb", "69"},
        SettingCase{"ResolutionToken", {"Resolution=720*576"}, "video_mb", "834"},
        // Values are UTF-8 on the command line and Windows-1252 in the state.
        SettingCase{
            "ValueInTheCodePage",
            {"SoundCodec=Mp3 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
            "status",
            R"(["DivX MPEG-5.00 Pro = 1024 Mb","Mp3 été € = 90 Mb","Total Size = 1114 Mb"])"}),
    ByCaseName);

}  // namespace
}  // namespace tarvelo::cli::test
