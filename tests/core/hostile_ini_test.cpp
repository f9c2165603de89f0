// A save of a calculation over files that other INI readers are known to stumble on keeps
// every line that is not its own, byte for byte (how the store reads such files is in
// tests/storage/hostile_ini_read_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "FileFixture.h"
#include "TableCase.h"
#include "core/CalcFiles.h"

namespace tarvelo::test {
namespace {

using namespace std::string_literals;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

const std::string kLong(20000, 'c');
const std::string kTenThousand(10000, 'v');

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
