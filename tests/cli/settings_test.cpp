// KEY=VALUE: each key does what its step of the file loader does, and nothing else.

#include <gtest/gtest.h>

#include <set>

#include "CliRun.h"
#include "TableCase.h"
#include "cli/Settings.h"
#include "cli/UsageError.h"
#include "core/CalcFileKeys.h"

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
        // The estimate knows the cartoon types with the box clear too.
        SettingCase{
            "CartoonTypeWithoutTheBox", {"MovieType=Med movement 2D animation"}, "video_mb", "727"},
        // A text of one's own counts as no choice, as in the window: no movie type's share.
        SettingCase{"OwnText", {"MovieType:=Low action"}, "video_mb", "802"},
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
            {"SoundCodec:=Mp3 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
            "status",
            R"(["DivX MPEG-5.00 Pro = 1024 Mb","Mp3 été € = 90 Mb","Total Size = 1114 Mb"])"}),
    ByCaseName);

// ---- Which keys hold a typed text to their list ---------------------------------------------

bool Refused(const std::string& argument) {
  try {
    ParseSetting(argument);
    return false;
  } catch (const UsageError&) {
    return true;
  }
}

// Every key, with a text that no list holds: a group takes only its words, whatever the form,
// and a key whose list gives each text its meaning takes only a text of it, unless KEY:=TEXT
// says that the text is the user's own; any other box takes any text. Each listed text is
// taken as it stands and as a saved file holds it, without the blanks at its ends.
TEST(ListedText, IsRequiredByTheGroupsAndTheChoiceListsUnlessOwnTextIsSaid) {
  const std::set<std::string> groups = {"KiloHertz", "SoundMode", "Resolution", "Cartoon",
                                        "FrameRate"};
  const std::set<std::string> choiceLists = {"VideoCodec",      "CommmonSOundSettings",
                                             "SoundCodec",      "MovieType",
                                             "VariableBitRate", "Performance/Quality"};
  for (const FileKey& key : CalcFileKeys()) {
    const std::string name = key.key;
    if (name == "TotalTime") continue;  // a number of minutes: the usage tests
    EXPECT_EQ(Refused(name + "=zz"), groups.contains(name) || choiceLists.contains(name)) << name;
    EXPECT_EQ(Refused(name + ":=zz"), groups.contains(name)) << name;
    const std::vector<std::string> listed = ListedValues(key);
    EXPECT_EQ(listed.empty(), !choiceLists.contains(name)) << name;
    for (const std::string& text : listed) {
      EXPECT_FALSE(Refused(name + "=\"" + text + "\"")) << name << "=" << text;
      EXPECT_FALSE(Refused(name + "=" + text)) << name << "=" << text;
    }
  }
}

}  // namespace
}  // namespace tarvelo::cli::test
