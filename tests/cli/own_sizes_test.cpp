// Sizes of one's own, named in the sizes file of the configuration folder: what the file
// offers, and --fit, --help and the messages that take them beside the discs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "ScopedEnv.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "fit/OwnSizes.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names
using tarvelo::test::ScopedEnv;
using tarvelo::test::TempFolder;

struct SizesCase {
  const char* name;
  std::string file;
  std::vector<std::string> names;  // in the order of the file
  std::vector<std::string> texts;
};

class SizesFile : public testing::TestWithParam<SizesCase> {};

TEST_P(SizesFile, OffersTheNamesOfItsSection) {
  std::vector<std::string> names, texts;
  for (const NamedSize& s : ReadOwnSizes(GetParam().file)) {
    names.push_back(s.name);
    texts.push_back(s.text);
  }
  EXPECT_EQ(names, GetParam().names);
  EXPECT_EQ(texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Own, SizesFile,
    testing::Values(
        SizesCase{"OneLine", "[Sizes]\nmail=25MB\n", {"mail"}, {"25MB"}},
        SizesCase{"SectionInAnyCaseWithBlanksAndCrLf",
                  "; mine\r\n[ SIZES ]\r\n  chat-2 = \"8 MB\" \r\ncard_b=3.9GiB",
                  {"chat-2", "card_b"},
                  {"8 MB", "3.9GiB"}},
        SizesCase{"OtherSectionsAreNotRead",
                  "far=1MB\n[Other]\nnear=2MB\n[Sizes]\nmail=25MB\n[More]\nlate=3MB",
                  {"mail"},
                  {"25MB"}},
        // A name is a word, never anything a shell or a completion would take further.
        SizesCase{"NamesThatAreNoWordsAreLeftAside",
                  "[Sizes]\n$(touch x)=1MB\n`id`=1MB\n9lives=1MB\na b=1MB\n=1MB\n" +
                      std::string(33, 'n') + "=1MB\n" + std::string(32, 'n') + "=1MB",
                  {std::string(32, 'n')},
                  {"1MB"}},
        SizesCase{"ADiscStaysTheDisc", "[Sizes]\nCD700=1MB\ncd700x=1MB", {"cd700x"}, {"1MB"}},
        SizesCase{"NoSizeNoEntry", "[Sizes]\na=\nb=lots\nc=cd700\nd=-5MB\ne=700\n", {"e"}, {"700"}},
        SizesCase{"TheFirstOfANameCounts", "[Sizes]\nmail=25MB\nMAIL=10MB", {"mail"}, {"25MB"}}),
    ByCaseName);

// A folder of configuration of the test's own, holding a sizes file.
class OwnSizes : public testing::Test {
 protected:
  OwnSizes() {
    std::filesystem::create_directories(config.Path("tarvelo"));
    tarvelo::test::WriteBytes(config.Path("tarvelo/sizes.ini"),
                              "[Sizes]\r\nmail=25MB\r\nchat=8 MB\r\ncd700=1MB\r\n");
  }

  TempFolder config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path()};
};

TEST_F(OwnSizes, FitTakesANameAsItsSizeInAnyCase) {
  const CliResult byBytes = RunCli({"--json", "--fit", "25MB", "SoundRate=128", "TotalTime=12"});
  ASSERT_EQ(byBytes.status, 0) << byBytes.err;
  for (const char* name : {"mail", "MAIL"}) {
    const CliResult byName = RunCli({"--json", "--fit", name, "SoundRate=128", "TotalTime=12"});
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.out, byBytes.out);
  }
  // The disc's name stays the disc's.
  const CliResult disc = RunCli({"--json", "--fit", "cd700", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(JsonField(disc.out, "limit_bytes"), "737280000");
}

TEST_F(OwnSizes, HelpAndTheRefusalOfASizeNameThem) {
  const CliResult help = RunCli({"--help"});
  EXPECT_NE(help.out.find("[Sizes] in\n                 ~/.config/tarvelo/sizes.ini; here: "
                          "mail, chat\n"),
            std::string::npos)
      << help.out;
  const CliResult wrong = RunCli({"--fit", "mial", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("bd25, bd50), or a size of your own (mail, chat)\n"), std::string::npos)
      << wrong.err;
}

// Without a file, or with the variable not an absolute path, the home's folder is asked.
TEST(OwnSizesPath, IsTheConfigurationFolderOrTheHomes) {
  {
    const ScopedEnv xdg("XDG_CONFIG_HOME", "/etc/xdg-of-mine");
    EXPECT_EQ(OwnSizesPath(), "/etc/xdg-of-mine/tarvelo/sizes.ini");
  }
  const ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
  const ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(OwnSizesPath(), "/home/someone/.config/tarvelo/sizes.ini");
  EXPECT_TRUE(LoadOwnSizes().empty());  // no such file
}

}  // namespace
}  // namespace tarvelo::cli::test
