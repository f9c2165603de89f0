// What tarvelo-calc prints: the JSON line, its escaping, and the table for a person.

#include <gtest/gtest.h>

#include "CliRun.h"
#include "Json.h"

namespace tarvelo::cli::test {
namespace {

TEST(JsonOutput, HasExactlyTheKeysInTheirOrder) {
  const CliResult r = RunCli({"--json", "VideoRate=1500", "SoundRate=128", "TotalTime=90"});
  EXPECT_EQ(r.out,
            R"({"file":null,"video_mb":826,"audio_mb":138,"video":"826 Mb","audio":"138 Mb",)"
            R"("total":"964 Mb","probable_video":"1024 Mb","probable_audio":"90 Mb",)"
            R"("probable_total":"1114 Mb","cd_size":"  1063 Mb","status":["DivX MPEG-5.00 Pro )"
            R"(= 1024 Mb","MPEG Layer-3 = 90 Mb","Total Size = 1114 Mb"],"options":"-b1 1500 )"
            R"(-key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"})"
            "\n");
  EXPECT_EQ(r.err, "");
}

struct EscapeCase {
  const char* name;
  std::string cp1252;
  const char* json;
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class JsonEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscaping, GivesValidUtf8) {
  EXPECT_EQ(JsonString(GetParam().cp1252), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonEscaping,
    testing::Values(EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    EscapeCase{"ControlCharacters", std::string("\x01\t\n\x1F\x7F", 5),
                               R"("\u0001\u0009\u000A\u001F\u007F")"},
                    EscapeCase{"Nul", std::string("a\0b", 3), R"("a\u0000b")"},
                    EscapeCase{"HighHalfOfTheCodePage", "\x80\xE9\xFF",
                               "\"\xE2\x82\xAC\xC3\xA9\xC3\xBF\""},
                    EscapeCase{"UndefinedByteIsAControl", "\x81\x9D", R"("\u0081\u009D")"}));

TEST(JsonOutput, FileNameIsUtf8AsGivenOrTakenAsTheCodePage) {
  EXPECT_EQ(JsonSystemString("caf\xC3\xA9 \xE6\x98\xA0\"\x01.Tvl"),
            "\"caf\xC3\xA9 \xE6\x98\xA0\\\"\\u0001.Tvl\"");
  EXPECT_EQ(JsonSystemString("caf\xE9.Tvl"), "\"caf\xC3\xA9.Tvl\"");  // not UTF-8
  EXPECT_EQ(JsonSystemString("\xC0\xAF"), "\"\xC3\x80\xC2\xAF\"");    // an overlong form
}

TEST(JsonOutput, StateTextsAreConvertedFromTheCodePage) {
  // Bytes that are not UTF-8 stay as they are, Windows-1252 in the state; an unknown codec
  // takes nothing off the video size.
  const CliResult r = RunCli(
      {"--json", "VideoRate=1500", "SoundRate=128", "TotalTime=90", "VideoCodec=\x80 \"x\"\\\x81"});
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
  EXPECT_EQ(r.err, "/no/such.Tvl: File not found.\n");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "File        -");
  EXPECT_NE(r.out.find("\nTotal         964 Mb   1114 Mb\n"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::cli::test
