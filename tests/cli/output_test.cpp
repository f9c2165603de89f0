// What tarvelo-calc prints: the JSON line, its escaping, and the table for a person.

#include <gtest/gtest.h>

#include <cstdint>

#include "CliRun.h"
#include "Random.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "cli/Json.h"
#include "cli/VisibleText.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

TEST(JsonOutput, HasExactlyTheKeysInTheirOrder) {
  const CliResult r = RunCli({"--json", "VideoRate=1500", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.out,
            R"({"file":null,"video_mb":826,"audio_mb":138,"video":"826 Mb","audio":"138 Mb",)"
            R"("total":"964 Mb","probable_video":"1024 Mb","probable_audio":"90 Mb",)"
            R"("probable_total":"1114 Mb","cd_size":"  1063 Mb","status":["DivX MPEG-5.00 Pro )"
            R"(= 1024 Mb","MPEG Layer-3 = 90 Mb","Total Size = 1114 Mb"],"options":"-b1 1500 )"
            R"(-key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5",)"
            R"("probable_video_mb":1024,"probable_audio_mb":90,"probable_total_mb":1114,)"
            R"("cd_size_mb":1063})"
            "\n");
  EXPECT_EQ(r.err, "");
}

struct EscapeCase {
  const char* name;
  std::string cp1252;
  const char* json;
};

class JsonEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscaping, GivesValidUtf8) { EXPECT_EQ(JsonString(GetParam().cp1252), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonEscaping,
    testing::Values(EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    EscapeCase{"ControlCharacters", std::string("\x01\t\n\x1F\x7F", 5),
                               R"("\u0001\u0009\u000A\u001F\u007F")"},
                    EscapeCase{"Nul", std::string("a\0b", 3), R"("a\u0000b")"},
                    EscapeCase{"HighHalfOfTheCodePage", "\x80\xE9\xFF",
                               "\"\xE2\x82\xAC\xC3\xA9\xC3\xBF\""},
                    EscapeCase{"UndefinedByteIsAControl", "\x81\x9D", R"("\u0081\u009D")"}),
    ByCaseName);

TEST(JsonOutput, FileNameIsUtf8AsGivenOrTakenAsTheCodePage) {
  EXPECT_EQ(JsonSystemString("caf\xC3\xA9 \xE6\x98\xA0\"\x01.Tvl"),
            "\"caf\xC3\xA9 \xE6\x98\xA0\\\"\\u0001.Tvl\"");
  EXPECT_EQ(JsonSystemString("caf\xE9.Tvl"), "\"caf\xC3\xA9.Tvl\"");  // not UTF-8
  EXPECT_EQ(JsonSystemString("\xC0\xAF"), "\"\xC3\x80\xC2\xAF\"");    // an overlong form
}

TEST(JsonOutput, StateTextsAreConvertedFromTheCodePage) {
  // Bytes that are not UTF-8 stay as they are, Windows-1252 in the state; an unknown codec
  // takes nothing off the video size.
  const CliResult r = RunCli({"--json", "VideoRate=1500", "SoundRate=128", "TotalTime=90",
                              "VideoCodec:=\x80 \"x\"\\\x81"});
  EXPECT_EQ(JsonField(r.out, "status"),
            "[\"\xE2\x82\xAC \\\"x\\\"\\\\\\u0081 = 1034 Mb\",\"MPEG Layer-3 = 90 Mb\","
            "\"Total Size = 1124 Mb\"]");
}

TEST(TableOutput, LinesUpTheFiguresForAPerson) {
  const CliResult r = RunCli({"VideoRate=1500", "SoundRate=128", "TotalTime=-90"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "            Estimate  Probable\n"
            "Video        -991 Mb   -754 Mb\n"
            "Audio         138 Mb     90 Mb\n"
            "Total        -853 Mb   -664 Mb\n"
            "CD size                 634 Mb\n"
            "Status      DivX MPEG-5.00 Pro = -754 Mb\n"
            "            MPEG Layer-3 = 90 Mb\n"
            "            Total Size = -664 Mb\n"
            "Options     -b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5\n");
}

TEST(TableOutput, NamesEachFileAndSendsStopsToStandardError) {
  const CliResult r = RunCli({"/no/such.Tvl", "-", "VideoRate=1500", "SoundRate=128",
                              "TotalTime=90", "VariableBitRate=1-Pass"},
                             "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarvelo-calc: /no/such.Tvl: File not found.\n");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "File        -");
  EXPECT_NE(r.out.find("\nTotal         964 Mb   1114 Mb\n"), std::string::npos);
}

// ---- Terminal control characters ------------------------------------------------------------

struct VisibleCase {
  const char* name;
  std::string text;
  std::string shown;
};

class Visible : public testing::TestWithParam<VisibleCase> {};

TEST_P(Visible, EscapesControlCharactersOnly) {
  EXPECT_EQ(VisibleText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Visible,
    testing::Values(
        VisibleCase{"CZeroAndDel", std::string("a\x1B[2J\a\t\r\n\x7F\0b", 12),
                    R"(a\x1B[2J\x07\x09\x0D\x0A\x7F\x00b)"},
        VisibleCase{"ConeInUtf8", "\xC2\x80 \xC2\x9B \xC2\x9F", R"(\u0080 \u009B \u009F)"},
        // U+202E, U+2066, U+200F and U+061C turn text around; U+2010 (a hyphen) is text.
        VisibleCase{"DirectionControls",
                    "abc\xE2\x80\xAE"
                    "fdp.Tvl \xE2\x81\xA6\xE2\x80\x8F\xD8\x9C \xE2\x80\x90",
                    "abc\\u202Efdp.Tvl \\u2066\\u200F\\u061C \xE2\x80\x90"},
        VisibleCase{"LettersStay", "\xC2\xA0\xC3\xA9 \xE2\x82\xAC \xE6\x98\xA0 \xF0\x9F\x98\x80",
                    "\xC2\xA0\xC3\xA9 \xE2\x82\xAC \xE6\x98\xA0 \xF0\x9F\x98\x80"},
        // Bytes of no UTF-8 sequence: a Latin-1 letter stays, what an 8-bit terminal takes as
        // C1 does not, also inside an overlong form or after a cut sequence.
        VisibleCase{"StrayBytes", "caf\xE9 \x9B \xC0\x9B \xE0\x80\x9B \xE2\x82",
                    "caf\xE9 \\x9B \xC0\\x9B \xE0\\x80\\x9B \xE2\\x82"}),
    ByCaseName);

// Whether a text holds a byte that a terminal may take as a command: C0, DEL, or a C1 code
// point in UTF-8. Line ends are the output's own.
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    if (c != 0xC2 || i + 1 == text.size()) continue;
    const auto after = static_cast<unsigned char>(text[i + 1]);
    if (after >= 0x80 && after < 0xA0) return true;
  }
  return false;
}

// The promise over any bytes, not only chosen ones: nothing a terminal takes as a command gets
// through, not even a line end.
TEST(Visible, NoControlGetsThroughOnGeneratedBytes) {
  tarvelo::test::Random random(7);
  const auto next = [&random] { return random.Next(); };
  // Lead and continuation bytes often, so that C1 code points and cut sequences turn up.
  const std::string tricky(
      "\x1B\x07\n\r\t\x7F\0\xC2\xC3\xE2\xF0\x80\x9B\x9F\xA0"
      "a[",
      17);
  for (int round = 0; round < 5000; ++round) {
    std::string text(next() % 24, ' ');
    for (char& c : text) c = next() % 2 ? tricky[next() % tricky.size()] : char(next());
    const std::string shown = VisibleText(text);
    ASSERT_FALSE(HoldsControl(shown) || shown.find('\n') != std::string::npos)
        << "round " << round << ": " << testing::PrintToString(text);
  }
}

struct ControlCase {
  const char* name;
  std::vector<std::string> args;
  const char* line;  // a whole line of standard output or standard error
};

class ControlCharacters : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlCharacters, AreShownEscapedInTheTableAndTheMessages) {
  const CliResult r = RunCli(GetParam().args);
  const std::string both = r.out + r.err;
  EXPECT_NE(("\n" + both).find("\n" + std::string(GetParam().line) + "\n"), std::string::npos)
      << both;
  EXPECT_FALSE(HoldsControl(both)) << both;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlCharacters,
    testing::Values(
        ControlCase{"OptionLine",
                    {"VideoRate=1500", "SoundRate=128", "TotalTime=90",
                     "MaxKeyFrame=300\x1B]0;title\a\x1B[2J"},
                    R"(Options     -b1 1500 -key 300\x1B]0;title\x07\x1B[2J -dr 12,2,2000,10,20 )"
                    R"(-sc 50 -pq 5)"},
        // Not UTF-8, so Windows-1252: the five bytes that it leaves undefined are C1 code
        // points. Letters beyond ASCII are text.
        ControlCase{"StatusPanel",
                    {"VideoRate=1500", "SoundRate=128", "TotalTime=90",
                     "VideoCodec:=Caf\xE9 \x80\x81\x8D\x8F\x90\x9D\x7F"},
                    R"(Status      Café €\u0081\u008D\u008F\u0090\u009D\x7F = 1034 Mb)"},
        // U+009D is one of the five C1 code points that the code page keeps.
        ControlCase{"UtfEightControlInAValue",
                    {"VideoRate=1500", "SoundRate=128", "TotalTime=90", "SoundCodec:=\xC2\x9DJ"},
                    R"(            \u009DJ = 90 Mb)"},
        ControlCase{"Message",
                    {"VideoRate=1500\x1B[31m", "SoundRate=128", "TotalTime=90"},
                    R"(tarvelo-calc: VideoRate: '1500\x1B[31m' is not a valid integer value.)"},
        ControlCase{"FileOfAMessage",
                    {"/no/such\x1B[2J\t.Tvl"},
                    R"(tarvelo-calc: /no/such\x1B[2J\x09.Tvl: File not found.)"}),
    ByCaseName);

TEST(TableOutput, ShowsAFileNameWithControlCharactersEscaped) {
  tarvelo::test::TempFolder folder;
  const std::string name = folder.Path("a\x1B]0;x\a.Tvl");
  tarvelo::test::WriteBytes(name, "[Calculate]\r\nVideoRate=1500\r\n");
  const CliResult r = RunCli({name, "SoundRate=128", "TotalTime=90", "VariableBitRate=1-Pass"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out)[0], "File        " + folder.Path() + R"(/a\x1B]0;x\x07.Tvl)");
}

}  // namespace
}  // namespace tarvelo::cli::test
