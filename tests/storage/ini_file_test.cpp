// The private-profile store: how a file is read, how writes change it, and files that are not
// what they should be.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "IniReadCase.h"
#include "SkipMarks.h"
#include "TableCase.h"
#include "storage/IniFile.h"

namespace tarvelo::test {
namespace {

using namespace std::string_literals;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// ---- Reading --------------------------------------------------------------------------------

TEST_P(IniReadTest, ReadsTheValue) {
  // The test body is shared: this file's table and the hostile one both instantiate it, because
  // the fixture class sits in the common header and is the same type in both.
  const IniReadCase& c = GetParam();
  const IniFile ini(c.file);
  // The marker passed as the default tells a missing key from an empty value: "K=" must give "",
  // while a key that is not found must give "<default>".
  EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
}

// Must stay longer than the 2047 characters a read gives back, or the cut is not exercised; with
// 3000, the last 953 are dropped.
const std::string kLong(3000, 'x');

// Cases with a NUL inside need the s suffix: without it the literal converts to a string that ends
// at the first NUL, and "K=a\0b" would pass without testing anything. The order of steps is pinned
// too. Blanks go first, then one pair of quotes, then the cut: 2047 characters in quotes come back
// whole, whereas cutting first would leave the opening quote and 2046 characters.
INSTANTIATE_TEST_SUITE_P(
    Values, IniReadTest,
    testing::Values(
        IniReadCase{"BlanksAtBothEndsGo", "[S]\r\nK= \t a  b \t\r\n", "S", "K", "a  b"},
        IniReadCase{"EmptyValueIsNotTheDefault", "[S]\r\nK=\r\n", "S", "K", ""},
        IniReadCase{"ValueIsAfterTheFirstEquals", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        IniReadCase{"DoubleQuotesGoAfterTheBlanks", "[S]\r\nK= \"  a \" \r\n", "S", "K", "  a "},
        IniReadCase{"SingleQuotesGo", "[S]\r\nK='a'\r\n", "S", "K", "a"},
        IniReadCase{"OnlyOnePairGoes", "[S]\r\nK=\"\"a\"\"\r\n", "S", "K", "\"a\""},
        IniReadCase{"UnmatchedQuotesStay", "[S]\r\nK=\"a'\r\n", "S", "K", "\"a'"},
        IniReadCase{"ALoneQuoteStays", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        IniReadCase{"LongValueIsCut", "[S]\r\nK=" + kLong + "\r\n", "S", "K",
                    kLong.substr(0, 2047)},
        IniReadCase{"CutComesAfterTheQuotes", "[S]\r\nK=\"" + kLong.substr(0, 2047) + "\"", "S",
                    "K", kLong.substr(0, 2047)},
        IniReadCase{"NamesIgnoreCase", "[calCULATE]\r\nvideorate=1\r\n", "Calculate", "VideoRate",
                    "1"},
        IniReadCase{"AccentedNamesIgnoreCase", "[\xC9T\xC9]\r\n\x8A\x9F=1\r\n", "\xE9t\xE9",
                    "\x9A\xFF", "1"},
        IniReadCase{"BlanksAroundNamesGo", "  [ S ] tail\r\n\t K \t= 1\r\n", "S", "K", "1"},
        IniReadCase{"MissingKeyGivesTheDefault", "[S]\r\nK=1\r\n", "S", "J", "<default>"},
        IniReadCase{"MissingSectionGivesTheDefault", "[S]\r\nK=1\r\n", "T", "K", "<default>"},
        IniReadCase{"FirstKeyCounts", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        IniReadCase{"FirstSectionCounts", "[S]\r\nK=1\r\n[s]\r\nJ=2\r\n", "S", "J", "<default>"},
        IniReadCase{"KeyBeforeAnySectionBelongsToNone", "K=1\r\n[S]\r\nJ=2\r\n", "S", "K",
                    "<default>"},
        IniReadCase{"CommentIsNoKey", "[S]\r\n;K=1\r\n", "S", ";K", "<default>"},
        IniReadCase{"LineWithoutEqualsIsSkipped", "[S]\r\nK\r\nK=2\r\n", "S", "K", "2"},
        IniReadCase{"SectionLineWithoutBracketIsSkipped", "[S]\r\n[T\r\nK=1\r\n", "S", "K", "1"},
        IniReadCase{"LfAloneEndsALine", "[S]\nK=1\nJ=2", "S", "K", "1"},
        IniReadCase{"LoneCrEndsALine", "[S]\rK=1\rJ=2\r", "S", "J", "2"},
        IniReadCase{"LastLineWithoutEnd", "[S]\r\nK=1", "S", "K", "1"},
        IniReadCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "1"},
        IniReadCase{"NulEndsTheValue", "[S]\r\nK=a\0b\r\n"s, "S", "K", "a"}),
    ByCaseName);

TEST(IniFileTest, SectionIsPresentOnlyWithAKeyLineInItsFirstOccurrence) {
  // A counts although its only key has an empty value. D has a key only under its second heading,
  // which is not looked at, in line with reads that use the first occurrence alone.
  const IniFile ini("[A]\r\nK=\r\n[B]\r\n;note\r\n\r\n[C]\r\nx\r\n[D]\r\n[D]\r\nK=1\r\n");
  EXPECT_TRUE(ini.SectionExists("a"));
  EXPECT_FALSE(ini.SectionExists("B"));  // comments and blank lines are no keys
  EXPECT_FALSE(ini.SectionExists("C"));  // nor is a line without "="
  EXPECT_FALSE(ini.SectionExists("D"));
  EXPECT_FALSE(ini.SectionExists("E"));
}

// ---- Writing --------------------------------------------------------------------------------

using Write = std::tuple<const char*, const char*, std::string>;

// One run of writes: the bytes the store starts from, the writes in the order they are made, and
// the exact bytes expected afterwards.
struct WriteCase {
  // GoogleTest accepts only letters, digits and underscores in the name of a parameterized test,
  // and no name twice within one instantiation.
  const char* name;
  std::string before;
  // The value is a std::string, not a char pointer, so that a case can hand over one with a NUL
  // inside, such as "c\0d"s.
  std::vector<Write> writes;
  std::string after;
};

class IniWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatIsWritten) {
  const WriteCase& c = GetParam();
  IniFile ini(c.before);
  // All writes go through one object, so a later one meets the result of those before it: K=1
  // followed by k=2 leaves the single line "K=2", in the first spelling.
  for (const auto& [section, key, value] : c.writes) ini.WriteString(section, key, value);
  // Compares the raw bytes instead of reading the values back, since a read would hide changes to
  // spelling, blanks, line ends or unknown lines.
  EXPECT_EQ(ini.Text(), c.after);
}

// Replacing a value keeps the line up to and including "=" and its line end: "  k = old \n"
// becomes "  k =new\n". An added line ends in CRLF whatever its neighbours use, and follows the
// section's last key line, so D lands after B=2 and E after D. A line such as "=x", with no name,
// is not a key line, so B=8 goes in ahead of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    testing::Values(
        WriteCase{"NewFileInWriteOrder",
                  "",
                  {{"A", "k1", "1"}, {"B", "k2", ""}, {"A", "k3", "3"}},
                  "[A]\r\nk1=1\r\nk3=3\r\n[B]\r\nk2=\r\n"},
        WriteCase{"PresentKeyKeepsItsSpellingAndLineEnd",
                  "[S]\n  k = old \n;c\n",
                  {{"s", "K", "new"}},
                  "[S]\n  k =new\n;c\n"},
        WriteCase{"MissingKeyGoesAfterTheLastKeyLine",
                  "[S]\r\nA=1\r\njunk\r\nB=2\r\n\r\n;c\r\n[T]\r\nC=3\r\n",
                  {{"S", "D", "4"}, {"S", "E", "5"}},
                  "[S]\r\nA=1\r\njunk\r\nB=2\r\nD=4\r\nE=5\r\n\r\n;c\r\n[T]\r\nC=3\r\n"},
        WriteCase{"KeyOfAnEmptySectionGoesAfterItsLine",
                  "[S]\r\n;c\r\n",
                  {{"S", "K", "v"}},
                  "[S]\r\nK=v\r\n;c\r\n"},
        WriteCase{"MissingSectionGoesToTheEnd",
                  "x\r\n[T]\r\nC=3\r\n",
                  {{"S", "K", "v"}},
                  "x\r\n[T]\r\nC=3\r\n[S]\r\nK=v\r\n"},
        WriteCase{"LastLineWithoutEndGetsOneBeforeAKey",
                  "[S]\r\nA=1",
                  {{"S", "B", "2"}, {"T", "C", "3"}},
                  "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n"},
        WriteCase{"LastLineWithoutEndStaysWithout", "[S]\r\nA=1", {{"S", "A", "2"}}, "[S]\r\nA=2"},
        WriteCase{"LoneCrLineEndsStay",
                  "[S]\rA=1\r",
                  {{"S", "A", "2"}, {"S", "B", "3"}},
                  "[S]\rA=2\rB=3\r\n"},
        WriteCase{
            "ByteOrderMarkStays", "\xEF\xBB\xBF", {{"S", "K", "v"}}, "\xEF\xBB\xBF[S]\r\nK=v\r\n"},
        WriteCase{"FirstOccurrenceIsWritten",
                  "[S]\r\n[S]\r\nK=1\r\n",
                  {{"S", "K", "2"}},
                  "[S]\r\nK=2\r\n[S]\r\nK=1\r\n"},
        WriteCase{"FirstOfTwinKeysIsWritten",
                  "[S]\r\nK=1\r\nK=2\r\n",
                  {{"S", "K", "3"}},
                  "[S]\r\nK=3\r\nK=2\r\n"},
        WriteCase{"LaterWriteWins", "", {{"S", "K", "1"}, {"S", "k", "2"}}, "[S]\r\nK=2\r\n"},
        WriteCase{"ValueStopsAtALineBreakOrNul",
                  "",
                  {{"S", "A", "a\r\n[X]"}, {"S", "B", "b\nc"}, {"S", "C", "c\0d"s}},
                  "[S]\r\nA=a\r\nB=b\r\nC=c\r\n"},
        WriteCase{"UnknownLinesStayByteForByte",
                  "K=0\r\n\xFF\0\x01\n[S\r\n  [S]  \r\nA=1\n=x\r\n;A=2\r"s,
                  {{"S", "A", "9"}, {"S", "B", "8"}},
                  "K=0\r\n\xFF\0\x01\n[S\r\n  [S]  \r\nA=9\nB=8\r\n=x\r\n;A=2\r"s}),
    ByCaseName);

// Sections that reads looked for in one order and writes add in another go to the end in the
// order written.
TEST(IniFileTest, AddedSectionsKeepTheOrderOfTheirWritesAfterReads) {
  IniFile ini("[S]\r\nA=1\r\n");
  // Looked up in the opposite order to the writes below: if a failed lookup reserved a place for
  // its section, B would come out ahead of C.
  EXPECT_EQ(ini.ReadString("B", "K", "none"), "none");
  EXPECT_EQ(ini.ReadString("C", "K", "none"), "none");
  ini.WriteString("C", "K", "3");
  ini.WriteString("B", "K", "2");
  EXPECT_EQ(ini.Text(), "[S]\r\nA=1\r\n[C]\r\nK=3\r\n[B]\r\nK=2\r\n");
}

TEST(IniFileTest, ReadAfterWriteSeesTheWrittenValue) {
  IniFile ini("[S]\r\nA=1\r\n");
  // Written as given but read back as x, because a read strips the outer blanks and then the
  // quotes; a value with either does not survive a round trip.
  ini.WriteString("S", "A", " 'x' ");
  ini.WriteString("T", "B", "y");
  EXPECT_EQ(ini.ReadString("S", "A", ""), "x");
  EXPECT_EQ(ini.ReadString("t", "b", ""), "y");
  EXPECT_TRUE(ini.SectionExists("T"));
}

// ---- Hostile files: no crash, no hang -------------------------------------------------------

TEST(IniFileTest, HundredMegabyteLineIsOneLine) {
  // Stands before the string is built, so that a skipped run does not pay for 104,857,600 bytes.
  SKIP_IN_QUICK_LOOP();
  std::string line(100u << 20, 'a');
  // An opening bracket that is never closed, with "=" halfway: the line names no section, and as a
  // key it would come before any section.
  line[0] = '[';
  line[50u << 20] = '=';
  IniFile ini(std::move(line));
  EXPECT_FALSE(ini.SectionExists("a"));
  ini.WriteString("S", "K", "v");
  // The line has no end of its own, so the write must first add CRLF after the final "a" and then
  // append the new section.
  EXPECT_TRUE(ini.Text().ends_with("a\r\n[S]\r\nK=v\r\n"));
}

TEST(IniFileTest, MillionLinesOfEveryLineEnd) {
  SKIP_IN_QUICK_LOOP();
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string file = "[S]"s + end;
    for (int i = 0; i < 1'000'000; ++i) file += "k" + std::to_string(i) + "=" + end;
    // Left without a line end, so finding this key takes a walk over all the million lines before
    // it, and a correct end of the last one.
    file += "last=yes";
    const IniFile ini(file);
    // The line end is shown as a number, because the raw character would break up the message: 10
    // for LF, 13 for both ends that begin with CR.
    EXPECT_EQ(ini.ReadString("S", "last", ""), "yes") << "line end " << int(end[0]);
    EXPECT_EQ(ini.ReadString("S", "k999999", "<default>"), "");
  }
}

// Random bytes, with the line and section characters made common. A write into a section that
// the junk cannot hold only appends: every byte of the junk comes back unchanged.
TEST(IniFileTest, BinaryJunkKeepsEveryByte) {
  // A fixed seed, with the standard's exactly defined generator and no library distribution, gives
  // the same bytes on each run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  const char common[] = "[]=;\r\n \"'";
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 4095, so an empty file can come up too.
    std::string junk(random() % 4096, '\0');
    // About one byte in four is drawn from the nine common characters, the array's closing NUL
    // left out by the "- 1"; the others can take any of the 256 values.
    for (char& c : junk)
      c = random() % 4 == 0 ? common[random() % (sizeof common - 1)] : char(random());
    IniFile ini(junk);
    // The result does not matter; the read is there to go through the junk before the write, and
    // must leave the bytes alone.
    ini.ReadString("S", "K", "");
    ini.WriteString("New|Section", "K", "v");
    const std::string text = ini.Text();
    ASSERT_EQ(text.substr(0, junk.size()), junk);
    // Only the tail is checked, because a line end comes before the section only when the junk's
    // last line lacks one.
    EXPECT_TRUE(text.ends_with("[New|Section]\r\nK=v\r\n"));
  }
}

}  // namespace
}  // namespace tarvelo::test
