// Files that other INI readers are known to stumble on: lines longer than any buffer, no end
// on the last line, lone CRs and mixed line ends, odd blanks around names, values of ten
// thousand characters, byte-order marks, repeated sections and NUL bytes. Each reads as the
// store's layout says, and a save over it keeps every line that is not its own, byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "FileFixture.h"
#include "IniReadCase.h"
#include "TableCase.h"
#include "core/CalcFiles.h"
#include "core/IniFile.h"

namespace tarvelo::test {
namespace {

using namespace std::string_literals;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

const std::string kLong(20000, 'c');
const std::string kTenThousand(10000, 'v');

// ---- Reading ------------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, IniReadTest,
    testing::Values(
        // Long lines and no final line end.
        IniReadCase{"KeyAfterALongLine", "[S]\r\n;" + kLong + "\r\nK=1\r\n", "S", "K", "1"},
        IniReadCase{"LongKeyName", "[S]\r\n" + kLong + "=v\r\n", "S", kLong, "v"},
        IniReadCase{"LongSectionName", "[" + kLong + "]\r\nK=v", kLong, "K", "v"},
        IniReadCase{"LongLastLineWithoutEndIsCut", "[S]\r\nK=" + kLong, "S", "K",
                    kLong.substr(0, 2047)},
        IniReadCase{"KeyWithoutValueAtTheVeryEnd", "[S]\r\nK=", "S", "K", ""},
        // Lone CRs and odd blanks around names.
        IniReadCase{"CrOnlyWithBlanksAroundTheKey", "[S]\r  K \t=  v  \r", "S", "K", "v"},
        IniReadCase{"TabsAroundTheSectionName", "\t[\t S \t]\rK=1", "S", "K", "1"},
        IniReadCase{"BlanksInsideNamesStay", "[My  Section]\rMy Key=1", "My  Section", "My Key",
                    "1"},
        IniReadCase{"BlanksInsideNamesMustMatch", "[My  Section]\rMy Key=1", "My Section", "My Key",
                    "<default>"},
        IniReadCase{"VerticalTabIsNoBlank", "[\vS]\rK=1", "S", "K", "<default>"},
        IniReadCase{"NoBreakSpaceIsNoBlank", "[S]\r\xA0K=1", "S", "K", "<default>"},
        IniReadCase{"LineOfBlanksIsSkipped", "[S]\r \t \rK=1", "S", "K", "1"},
        // Ten thousand characters and mixed line ends.
        IniReadCase{"TenThousandCharactersAreCut", "[S]\r\nK=" + kTenThousand + "\r\n", "S", "K",
                    kTenThousand.substr(0, 2047)},
        IniReadCase{"QuotesGoBeforeTheCut", "[S]\r\nK=\"" + kTenThousand + "\"", "S", "K",
                    kTenThousand.substr(0, 2047)},
        IniReadCase{"KeyAfterTenThousandCharacters", "[S]\r\nK=" + kTenThousand + "\nJ=2", "S", "J",
                    "2"},
        IniReadCase{"EveryLineEndInOneFile", "[S]\r\nA=1\nB=2\rC=3\r\nD=4", "S", "C", "3"},
        IniReadCase{"LfThenCrAreTwoEnds", "[S]\n\rK=1\n\r", "S", "K", "1"},
        IniReadCase{"CrThenCrLfAreTwoEnds", "[S]\r\r\nK=1\r\r\n", "S", "K", "1"},
        // Byte-order marks.
        IniReadCase{"MarkThenBlanksThenSection", "\xEF\xBB\xBF  [S]\r\nK=1", "S", "K", "1"},
        IniReadCase{"MarkThenAKeyBeforeAnySection", "\xEF\xBB\xBFK=1\r\n[S]\r\nJ=2", "S", "K",
                    "<default>"},
        IniReadCase{"MarkInsideTheFileIsPartOfTheName", "[S]\r\n\xEF\xBB\xBFK=1", "S", "K",
                    "<default>"},
        IniReadCase{"Utf16MarkIsNotSkipped", "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0001\0"s, "S", "K",
                    "<default>"},
        // Repeated sections.
        IniReadCase{"RepeatedSectionSpelledOtherwiseIsNotRead",
                    "[S]\r\nK=1\r\n[ s ]\r\nK=2\r\nJ=3\r\n", "S", "J", "<default>"},
        IniReadCase{"RepeatedSectionDoesNotFillAnEmptyFirst", "[S]\r\n;\r\n[S]\r\nK=1\r\n", "S",
                    "K", "<default>"},
        // NUL bytes.
        IniReadCase{"NulInAKeyName", "[S]\r\nK\0=1\r\n"s, "S", "K", "<default>"},
        IniReadCase{"NulInASectionName", "[S\0]\r\nK=1\r\n"s, "S", "K", "<default>"},
        IniReadCase{"LineOfNulsIsSkipped", "[S]\r\n\0\0\0\r\nK=1\r\n"s, "S", "K", "1"},
        IniReadCase{"NulBeforeTheValueLeavesItEmpty", "[S]\r\nK= \0x\r\n"s, "S", "K", ""},
        IniReadCase{"NulFirstIsNoSectionLine", "\0[S]\r\nK=1\r\n"s, "S", "K", "<default>"}),
    ByCaseName);

// ---- Saving over a hostile file -----------------------------------------------------------

class HostileSaveTest : public FileFixture {
 protected:
  HostileSaveTest() { s.EdtVidRate.Text = "1500"; }

  // What a save of the form writes into a new file: the three sections in order.
  std::string Fresh() {
    const std::string path = dir.Path("fresh.Tvl");
    SaveCalcFile(s, path);
    return ReadBytes(path);
  }

  std::string SaveOver(const std::string& bytes) {
    const std::string path = File("calc.Tvl", bytes);
    SaveCalcFile(s, path);
    return ReadBytes(path);
  }
};

struct ForeignFile {
  const char* name;
  std::string bytes;
};

class ForeignFileTest : public HostileSaveTest, public testing::WithParamInterface<ForeignFile> {};

// None of these files holds a line that the save writes: all of it stays, and the sections of
// the calculation follow it.
TEST_P(ForeignFileTest, SaveKeepsTheWholeFileAndAddsTheSections) {
  const std::string& bytes = GetParam().bytes;
  const bool ended = bytes.empty() || bytes.ends_with('\n') || bytes.ends_with('\r');
  EXPECT_EQ(SaveOver(bytes), bytes + (ended ? "" : "\r\n") + Fresh());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    testing::Values(
        ForeignFile{"LongLineWithoutEnd", "[Notes]\r\nlong=" + kLong},
        ForeignFile{"CrOnlyWithOddBlanks", "[ Notes ]\r  a = 1 \r\t\r[\vCalculate]\rVideoRate=9\r"},
        ForeignFile{"TenThousandCharactersAndMixedEnds",
                    "[Notes]\r\nbig=" + kTenThousand + "\nx=1\ry=2\r\n\n\r"},
        ForeignFile{"MarkAndAKeyBeforeAnySection", "\xEF\xBB\xBFVideoRate=5\r\n[Notes]\r\n"},
        ForeignFile{"RepeatedSections", "[Notes]\r\na=1\r\n[notes]\r\na=2\r\n[NOTES]\r\n"},
        ForeignFile{"NulBytes", "[No\0tes]\r\n\0\0=\0\r\nk=\0v\r\n[Calculate\0]\r\nVideoRate=9"s},
        ForeignFile{"SectionLineWithoutBracket", "[Notes]\r\n[Calculate\r\nVideoRate=9\r\n"},
        ForeignFile{"BinaryJunk", "\xFF\xFE\x01\x02\r\n\x80\x81=\x9F\r\x00\x1A"s}),
    ByCaseName);

// Own keys among hostile lines: only their values change, and the keys that were missing join
// the first occurrence of their section after its last key line.
TEST_F(HostileSaveTest, SaveChangesOnlyItsOwnValuesAmongHostileLines) {
  const std::string fresh = Fresh();
  const std::size_t audio = fresh.find("[Audio]"), video = fresh.find("[Video]");
  const std::string head = "[Calculate]\r\nVideoRate=1500\r\n";
  ASSERT_TRUE(fresh.starts_with(head));
  // The Calculate keys after VideoRate, and the other two sections whole.
  const std::string calculateRest = fresh.substr(head.size(), audio - head.size());
  const std::string audioAndVideo = fresh.substr(audio);
  ASSERT_NE(video, std::string::npos);

  // Repeated section: the first is written, the second kept.
  EXPECT_EQ(SaveOver("[Calculate]\r\nVideoRate=1\r\n[calculate]\r\nVideoRate=2\r\nSoundRate=3\r\n"),
            head + calculateRest + "[calculate]\r\nVideoRate=2\r\nSoundRate=3\r\n" + audioAndVideo);
  // Lone CRs stay where they were, and the new keys follow the foreign key line.
  EXPECT_EQ(SaveOver("\xEF\xBB\xBF[ Calculate ]\r VideoRate\t=1\rNote=x\r\r"),
            "\xEF\xBB\xBF[ Calculate ]\r VideoRate\t=1500\rNote=x\r" + calculateRest + "\r" +
                audioAndVideo);
  // A value of ten thousand characters is replaced whole; a foreign one stays whole.
  EXPECT_EQ(
      SaveOver("[Calculate]\nVideoRate=" + kTenThousand + "\nNote=" + kTenThousand),
      "[Calculate]\nVideoRate=1500\nNote=" + kTenThousand + "\r\n" + calculateRest + audioAndVideo);
  // NUL bytes in a value of our own go with it; a foreign line of them stays, and as a key
  // line (its name is a NUL) it is the section's last, where the missing keys go.
  EXPECT_EQ(SaveOver("[Calculate]\r\nVideoRate=\0old\r\n\0=\0\r\n"s),
            head + "\0=\0\r\n"s + calculateRest + audioAndVideo);
}

TEST_F(HostileSaveTest, LoadReadsAHostileConfigAsTheLayoutSays) {
  LoadCalcFile(
      form.State(),
      File("Config.ini",
           "\xEF\xBB\xBF\0junk\r[ calculate ]\rVideoRate = \" 900 \" \n"s +
               "SoundRate\t=\t96\r\nsoundrate=64\r\n\r[Calculate]\nTotalTime=5\r\n[Video]\r"
               "MovieSource=" +
               kTenThousand + "\rCartoon=True\0\r"s));
  EXPECT_EQ(s.EdtVidRate.Text(), " 900 ");
  EXPECT_EQ(s.SoundRate.Text(), "96");
  EXPECT_EQ(s.EdtTime.Text(), "") << "a repeated section is not read";
  EXPECT_EQ(s.CmBxSource.Text(), kTenThousand.substr(0, 2047));
  EXPECT_TRUE(s.ChckCartoon.Checked());
}

}  // namespace
}  // namespace tarvelo::test
