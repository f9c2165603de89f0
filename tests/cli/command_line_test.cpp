// The command line: usage errors, FILEs (each from the start), standard input, old files.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "TableCase.h"
#include "TempFolder.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names
using tarvelo::test::TempFolder;
using tarvelo::test::WriteBytes;

// ---- Wrong usage ----------------------------------------------------------------------------

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* reason;
};

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, IsRefusedWithOneLineAndStatus2) {
  const CliResult r = RunCli(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarvelo-calc: " + std::string(GetParam().reason) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Usage,
    testing::Values(
        UsageCase{"UnknownOption", {"--jsn", "VideoRate=1"}, "unknown option '--jsn'"},
        UsageCase{"UnknownShortOption", {"-j"}, "unknown option '-j'"},
        UsageCase{"UnknownKey", {"VideoRate=1", "Bitrate=1500"}, "unknown key 'Bitrate'"},
        UsageCase{"EmptyKey", {"=1500"}, "unknown key ''"},
        UsageCase{"KeyValueWithoutEquals",
                  {"VideoRate=1500", "SoundRate"},
                  "'SoundRate' is no KEY=VALUE: it has no '=', and every FILE comes before the "
                  "settings"},
        UsageCase{"FitWithoutSize", {"VideoRate=1", "--fit"}, "--fit needs a SIZE in megabytes"},
        UsageCase{"FitWithDecimals",
                  {"--fit", "700.5"},
                  "--fit needs a whole number of megabytes, not '700.5'"},
        UsageCase{
            "FitWithUnit", {"--fit=700Mb"}, "--fit needs a whole number of megabytes, not '700Mb'"},
        UsageCase{
            "FitNegative", {"--fit", "-1"}, "--fit needs a whole number of megabytes, not '-1'"},
        // An argument is echoed with its control characters escaped, C0 and C1.
        UsageCase{"ControlCharactersInAnArgument",
                  {"Bit\x1B[31m\xC2\x9Bmrate=1"},
                  R"(unknown key 'Bit\x1B[31m\u009Bmrate')"},
        UsageCase{"FitBeyond32Bits",
                  {"--fit", "2147483648"},
                  "--fit needs a whole number of megabytes, not '2147483648'"},
        UsageCase{"SaveWithoutName", {"in.Tvl", "--save"}, "--save needs a FILE to write"},
        UsageCase{"SaveToAnEmptyName", {"--save=", "in.Tvl"}, "--save needs a FILE to write"},
        UsageCase{"SaveToStandardOutput",
                  {"--save", "-", "in.Tvl"},
                  "--save writes a file, not standard output ('-')"},
        UsageCase{
            "SaveTwice", {"--save", "a.Tvl", "--save=b.Tvl", "in.Tvl"}, "--save may be given once"},
        UsageCase{"SaveWithoutInput",
                  {"--save", "out.Tvl", "VideoRate=1500"},
                  "--save needs exactly one FILE to read, not 0"},
        UsageCase{"SaveWithTwoInputs",
                  {"--save=out.Tvl", "a.Tvl", "-"},
                  "--save needs exactly one FILE to read, not 2"}),
    ByCaseName);

TEST(Usage, HelpAndVersionAnswerWhateverElseStands) {
  const CliResult help = RunCli({"--bogus", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tarvelo-calc [OPTIONS] [FILE ...] [KEY=VALUE ...]\n", 0), 0u);
  const CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tarvelo-calc 1.09\n");
}

TEST(Usage, DoubleDashMakesTheRestFiles) {
  const CliResult r = RunCli({"--json", "--", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, R"({"file":"--json","error":"File not found."})"
                   "\n");
}

// ---- FILEs ----------------------------------------------------------------------------------

class Files : public testing::Test {
 protected:
  TempFolder folder;

  std::string File(const char* name, std::string_view bytes) {
    WriteBytes(folder.Path(name), bytes);
    return folder.Path(name);
  }
};

// A cartoon at 22050 Hz with its own rate; the second file holds only what the example needs.
constexpr std::string_view kCartoon =
    "[Calculate]\r\nVideoRate=700\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 "
    "Pro\r\n"
    "[Audio]\r\nKiloHertz=22050\r\n"
    "[Video]\r\nMovieType=High detailed 3D animation\r\nCartoon=True\r\nVariableBitRate=1-Pass\r\n"
    "Performance/Quality=Slowest\r\n";
constexpr std::string_view kPlain =
    "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 "
    "Pro\r\n"
    "[Video]\r\nMovieType=High action, Lots of color\r\nCartoon=False\r\nVariableBitRate=1-Pass\r\n"
    "Performance/Quality=Slowest\r\n";

TEST_F(Files, EachIsCalculatedFromTheStartInTheOrderGiven) {
  const std::string cartoon = File("cartoon.Tvl", kCartoon);
  const std::string plain = File("plain.Tvl", kPlain);
  const std::vector<std::string> lines = Lines(RunCli({"--json", cartoon, plain, cartoon}).out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(JsonField(lines[0], "file"), Quoted(cartoon));
  EXPECT_EQ(JsonField(lines[0], "audio_mb"), "69");
  EXPECT_EQ(JsonField(lines[0], "video_mb"), "385");
  EXPECT_EQ(JsonField(lines[1], "file"), Quoted(plain));
  EXPECT_EQ(JsonField(lines[1], "audio_mb"), "138");  // not the 22050 Hz of the file before
  EXPECT_EQ(JsonField(lines[1], "video_mb"), "826");
  EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(Files, SettingsApplyToEveryFileAfterItsLoad) {
  const CliResult r = RunCli({"--json", File("a.Tvl", kCartoon), File("b.Tvl", kPlain),
                              "TotalTime=60", "KiloHertz=44100"});
  ASSERT_EQ(r.status, 0);
  for (const std::string& line : Lines(r.out)) EXPECT_EQ(JsonField(line, "audio_mb"), "92");
}

TEST_F(Files, OneThatCannotBeReadStopsOnlyItself) {
  const std::string missing = folder.Path("missing.Tvl");
  const std::vector<std::string> lines =
      Lines(RunCli({"--json", missing, File("b.Tvl", kPlain), folder.Path()}).out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"file\":" + Quoted(missing) + ",\"error\":\"File not found.\"}");
  EXPECT_EQ(JsonField(lines[1], "video_mb"), "826");
  EXPECT_EQ(JsonField(lines[2], "error"), Quoted("File access denied."));
  EXPECT_EQ(RunCli({missing, File("c.Tvl", kPlain)}).status, 1);
}

TEST_F(Files, StandardInputIsReadOnceForEveryDash) {
  const CliResult r = RunCli({"--json", "-", "-", "VideoRate=700"}, std::string(kPlain));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(JsonField(lines[0], "file"), Quoted("-"));
  EXPECT_EQ(JsonField(lines[0], "video_mb"), "385");
}

// Twenty-one lines: codec, rates, time, tokens, "High Action", size, performance, "Movie".
constexpr std::string_view kOldFile =
    "DivX MPEG-5.00 Pro\r\n1500\r\n128\r\n90\r\n22050\r\nStereo\r\n640*352\r\n29.97\r\n"
    "High Action\r\n\r\n\r\nMovie\r\n\r\n\r\n1-Pass\r\n";

TEST_F(Files, OldFilesAreReadAsOpenOldReadsThem) {
  const CliResult r =
      RunCli({"--json", "--old", File("old.txt", kOldFile), "-"}, std::string(kOldFile));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(JsonField(lines[0], "video_mb"), "826");
  EXPECT_EQ(JsonField(lines[0], "audio_mb"), "69");
  EXPECT_EQ(JsonField(lines[1], "audio_mb"), "69");
}

TEST_F(Files, ACalculationFileAsOldFileIsTakenLineByLine) {
  const CliResult r = RunCli({"--json", "--old", File("new.Tvl", kPlain)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(JsonField(r.out, "error"), Quoted("'VideoRate=1500' is not a valid integer value."));
}

// ---- --save ------------------------------------------------------------------------------------

// kOldFile as a calculation file, every key in its section in the order Save As writes them:
// "High Action" is the list's text, the empty performance line "Slowest", "Movie" no cartoon;
// the empty lines 13 and 14 and the lines missing from 16 on leave the start-up values.
constexpr std::string_view kOldFileConverted =
    "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nActualFileSize=\r\n"
    "VideoCodec=DivX MPEG-5.00 Pro\r\n"
    "[Audio]\r\nKiloHertz=22050\r\nSoundMode=Stereo\r\n"
    "CommmonSOundSettings=128 kBit/s, 44,100 Hz, Stereo       16KB/s\r\n"
    "SoundCodec=MPEG Layer-3\r\n"
    "[Video]\r\nResolution=640*352\r\nMovieType=High action, Lots of color\r\nCartoon=False\r\n"
    "MovieSource=DVD\r\nFrameRate=29.97\r\nVariableBitRate=1-Pass\r\n"
    "Performance/Quality=Slowest\r\nMinQuantizer=2\r\nMaxQuantizer=12\r\n"
    "MinReact/Average=10\r\nMaxReact/Average=2000\r\nMinRateControl=20\r\nMaxKeyFrame=300\r\n";

TEST_F(Files, SaveConvertsAnOldFileAndTheResultCalculatesAlike) {
  const std::string converted = folder.Path("converted.Tvl");
  const CliResult save =
      RunCli({"--json", "--old", File("old.txt", kOldFile), "--save", converted});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(tarvelo::test::ReadBytes(converted), kOldFileConverted);

  const CliResult reread = RunCli({"--json", converted});
  ASSERT_EQ(reread.status, 0) << reread.err;
  for (const char* field : {"video_mb", "audio_mb", "probable_total", "cd_size", "options"})
    EXPECT_EQ(JsonField(reread.out, field), JsonField(save.out, field)) << field;
}

// Save As writes into an existing file: foreign lines stay, the keys take the new values. The
// input may be the file written.
TEST_F(Files, SaveRewritesOnlyTheKeysOfAnExistingFile) {
  const std::string film =
      File("film.Tvl", "; my notes\r\n" + std::string(kPlain) + "[Mine]\r\nx=1\r\n");
  ASSERT_EQ(RunCli({film, "VideoRate=900", "--save", film}).status, 0);
  const std::string bytes = tarvelo::test::ReadBytes(film);
  EXPECT_EQ(bytes.rfind("; my notes\r\n[Calculate]\r\nVideoRate=900\r\n", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\n[Mine]\r\nx=1\r\n"), std::string::npos) << bytes;
}

TEST_F(Files, SaveWritesTheRateThatFitFound) {
  const std::string fitted = folder.Path("fitted.Tvl");
  const CliResult r = RunCli({"--fit", "700", File("plain.Tvl", kPlain), "--save", fitted});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);  // "File ...", then "Video rate  N"
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines[1].rfind("Video rate  ", 0), 0u) << r.out;
  const std::string rate = lines[1].substr(12);
  EXPECT_NE(rate, "1500");
  EXPECT_NE(tarvelo::test::ReadBytes(fitted).find("\r\nVideoRate=" + rate + "\r\n"),
            std::string::npos);
}

// Nothing is written when the calculation stops; a file that cannot be written stops it with the
// window's error text, and whatever stood in its place stays.
TEST_F(Files, SaveWritesNothingWhenTheCalculationStopsOrTheFileCannotBeWritten) {
  const std::string input = File("plain.Tvl", kPlain);
  const std::string target = folder.Path("out.Tvl");
  const CliResult stopped = RunCli({input, "VideoRate=", "--save", target});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, input + ": Please add a Video Bit Rate\n");
  EXPECT_FALSE(std::filesystem::exists(target));

  const std::string nowhere = folder.Path("no such folder/out.Tvl");
  const CliResult unwritable = RunCli({input, "--save", nowhere});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err, input + ": Unable to write to " + nowhere + ".\n");
}

}  // namespace
}  // namespace tarvelo::cli::test
