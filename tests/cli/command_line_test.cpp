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
  // ByCaseName turns this into the last part of the test's name. GoogleTest demands that such
  // names be unique within the table and made of letters, digits or underscores.
  const char* name;
  // The arguments as typed, without the program's own name: an empty list stands for a bare
  // tarvelo-calc.
  std::vector<std::string> args;
  // The message without its frame. The test puts "tarvelo-calc: " before it and a line feed after
  // it, so an entry here must hold neither.
  std::string reason;
};

// Shared by the case without arguments and the one that gives options but no input, so both are
// held to the same words.
const std::string kNothing =
    "nothing to calculate: give a FILE or KEY=VALUEs (see tarvelo-calc --help)";
// The tail of each "is no size" message. The margin case appends the percentage form to it, since
// a percentage is valid for --margin but refused for --fit, as "50%" shows.
const std::string kForms =
    "whole Mb (700), a number with a unit (4.7GB, 700MiB; B, KB, KiB, MB, MiB, GB, GiB) or a "
    "medium (cd650, cd700, cd800, dvd5, dvd9, bd25, bd50)";

// The table's tests run in the suite Errors/Usage. The plain TESTs named Usage further down form a
// suite of their own without a parameter, so a filter on "Usage.*" does not select the table.
class Usage : public testing::TestWithParam<UsageCase> {};

// Status 2 sets wrong usage apart from the status 1 of a file or calculation that fails. Standard
// output must stay empty even when --json is given: a usage error is plain text on standard error,
// not a JSON line.
TEST_P(Usage, IsRefusedWithOneLineAndStatus2) {
  const CliResult r = RunCli(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarvelo-calc: " + GetParam().reason + "\n");
}

// The files named here, such as a.Tvl, are never created: a refusal with status 2 rather than
// "File not found." shows that the arguments are judged before a file is opened. The limits are
// tried from just outside: 999999B is one byte short of 1 Mb, and with the usual 737,280,000 bytes
// of a 700 MB disc, a margin of 736.280001 leaves 999,999 bytes. Confidence is refused at 0 and at
// 100.1%. Keys match in any letter case ("totaltime"), but the texts of button groups do not
// ("stereo"), and messages give the key in its own spelling.
INSTANTIATE_TEST_SUITE_P(
    Errors, Usage,
    testing::Values(
        UsageCase{"UnknownOption", {"--jsn", "VideoRate=1"}, "unknown option '--jsn'"},
        UsageCase{"UnknownShortOption", {"-j"}, "unknown option '-j'"},
        UsageCase{"NothingToCalculate", {}, kNothing},
        UsageCase{"OptionsButNothingToCalculate", {"--json", "--fit", "700"}, kNothing},
        UsageCase{"UnknownKey",
                  {"VideoRate=1", "Bitrate=1500"},
                  "Bitrate: no such key; tarvelo-calc --help lists the keys"},
        UsageCase{"EmptyKey", {"=1500"}, "'=1500' has no KEY before '='"},
        UsageCase{"KeyValueWithoutEquals",
                  {"VideoRate=1500", "SoundRate"},
                  "'SoundRate' is no KEY=VALUE: it has no '=', and every FILE comes before the "
                  "settings"},
        // A value that the window would read only in part, or drop.
        UsageCase{"PlayTimeAsHoursAndMinutes",
                  {"TotalTime=1:40"},
                  "TotalTime: '1:40' is no number of minutes; give one such as 100 or 92.5"},
        UsageCase{"PlayTimeWithAUnit",
                  {"totaltime=90 min"},
                  "TotalTime: '90 min' is no number of minutes; give one such as 100 or 92.5"},
        UsageCase{"PlayTimeWithoutDigits",
                  {"TotalTime=abc"},
                  "TotalTime: 'abc' is no number of minutes; give one such as 100 or 92.5"},
        UsageCase{"SampleRateAsCaptioned",
                  {"KiloHertz=48000"},
                  "KiloHertz: '48000' is none of 44800, 44100, 22050, 11025 (44800 is the "
                  "button captioned 48000)"},
        UsageCase{
            "FrameRateOfNoButton", {"FrameRate=24"}, "FrameRate: '24' is none of 29.97, 25, 20"},
        UsageCase{"ResolutionEmpty",
                  {"Resolution="},
                  "Resolution: '' is none of 720*576, "
                  "640*352, 320*288"},
        UsageCase{"SoundModeInSmallLetters",
                  {"SoundMode=stereo"},
                  "SoundMode: 'stereo' is none of Dolby 5.1, Stereo, Mono"},
        UsageCase{
            "CartoonInSmallLetters", {"Cartoon=true"}, "Cartoon: 'true' is none of True, False"},
        UsageCase{"OwnTextOfAGroup",
                  {"KiloHertz:=48000"},
                  "KiloHertz: '48000' is none of 44800, 44100, 22050, 11025 (44800 is the "
                  "button captioned 48000)"},
        // A text that a key's list does not hold would count as no choice at all; the message
        // names the nearest: equal in any letter case, or else starting with the text, or else
        // holding it, or else the fewest edits away.
        UsageCase{"ListTextInSmallLetters",
                  {"variablebitrate=1-pass"},
                  "VariableBitRate: '1-pass' is not on its list: did you mean '1-Pass'? "
                  "(VariableBitRate:=TEXT keeps a text of your own)"},
        UsageCase{"ListTextCutShort",
                  {"MovieType=Low action"},
                  "MovieType: 'Low action' is not on its list: did you mean 'Low action, Low "
                  "movement'? (MovieType:=TEXT keeps a text of your own)"},
        UsageCase{"ListTextThatStartsSeveral",
                  {"MovieType=high"},
                  "MovieType: 'high' is not on its list: did you mean 'High action, Lots of "
                  "color', 'High detailed 3D animation' or 'High movement 2D animation'? "
                  "(MovieType:=TEXT keeps a text of your own)"},
        UsageCase{"ListTextHeldInOne",
                  {"SoundCodec=wav"},
                  "SoundCodec: 'wav' is not on its list: did you mean 'No compression (Wav)'? "
                  "(SoundCodec:=TEXT keeps a text of your own)"},
        UsageCase{"ListTextOfNoChoice",
                  {"VideoCodec=H264"},
                  "VideoCodec: 'H264' is not on its list: did you mean 'DivX MPEG-4'? "
                  "(VideoCodec:=TEXT keeps a text of your own)"},
        UsageCase{"ListTextEmpty",
                  {"Performance/Quality="},
                  "Performance/Quality: '' is not on its list: did you mean 'Fastest', 'Fast', "
                  "'Medium', 'Slow' or 'Slowest'? (Performance/Quality:=TEXT keeps a text of "
                  "your own)"},
        UsageCase{"ControlCharactersInAnArgument",
                  {"Bit\x1B[31m\xC2\x9Bmrate=1"},
                  R"(Bit\x1B[31m\u009Bmrate: no such key; tarvelo-calc --help lists the keys)"},
        UsageCase{"FitWithoutSize", {"VideoRate=1", "--fit"}, "--fit needs a SIZE"},
        UsageCase{
            "FitWithAUnitOfNoSize", {"--fit=4.7G"}, "--fit: '4.7G' is no size; give " + kForms},
        UsageCase{"FitNegative", {"--fit", "-1"}, "--fit: '-1' is no size; give " + kForms},
        UsageCase{"FitWithAPointAndNoDecimals",
                  {"--fit", "700."},
                  "--fit: '700.' is no size; give " + kForms},
        UsageCase{"FitWithSevenDecimals",
                  {"--fit", "0.0000001GB"},
                  "--fit: '0.0000001GB' is no size; give " + kForms},
        UsageCase{"FitOfSixteenDigits",
                  {"--fit", "1234567890123456"},
                  "--fit: '1234567890123456' is no size; give " + kForms},
        UsageCase{"FitAsAPercentage", {"--fit", "50%"}, "--fit: '50%' is no size; give " + kForms},
        UsageCase{
            "FitOfAnUnknownDisc", {"--fit", "dvd10"}, "--fit: 'dvd10' is no size; give " + kForms},
        UsageCase{"MarginWithoutFit", {"--margin", "5", "VideoRate=1"}, "--margin goes with --fit"},
        UsageCase{
            "TogetherWithoutFit", {"--together", "VideoRate=1"}, "--together goes with --fit"},
        UsageCase{"MarginOverAHundredPercent",
                  {"--fit", "700", "--margin=100.5%", "VideoRate=1"},
                  "--margin: '100.5%' is no size; give " + kForms +
                      ", or a percentage of SIZE up to 100 (1.5%)"},
        // A limit below 1 Mb fits nothing, whatever the calculation: beyond the size, to the
        // byte, within the last Mb, or a size below 1 Mb itself.
        UsageCase{"MarginLargerThanTheSize",
                  {"--fit", "cd700", "--margin", "738", "VideoRate=1"},
                  "--fit cd700 less --margin 738 leaves no room: less than 1 Mb"},
        UsageCase{"MarginOfTheWholeSize",
                  {"--fit", "700", "--margin=100%", "VideoRate=1"},
                  "--fit 700 less --margin 100% leaves no room: less than 1 Mb"},
        UsageCase{"MarginLeavesLessThanAMb",
                  {"--fit", "cd700", "--margin", "736.280001", "VideoRate=1"},
                  "--fit cd700 less --margin 736.280001 leaves no room: less than 1 Mb"},
        UsageCase{"SizeBelowAMb",
                  {"--fit", "999999B", "VideoRate=1"},
                  "--fit 999999B leaves no room: less than 1 Mb"},
        UsageCase{"AccuracyWithoutFiles",
                  {"--accuracy", "VideoRate=1"},
                  "--accuracy needs the FILEs to report on"},
        UsageCase{"AccuracyWithFit",
                  {"--accuracy", "--fit", "700", "a.Tvl"},
                  "--accuracy goes with neither --fit nor --save"},
        UsageCase{"CalibrationFileWithoutAccuracy",
                  {"--write-calibration", "c.cal", "a.Tvl"},
                  "--write-calibration goes with --accuracy"},
        UsageCase{"CalibrationWithoutFit",
                  {"--calibration", "Movies", "a.Tvl"},
                  "--calibration goes with --fit"},
        UsageCase{"ConfidenceWithoutCalibration",
                  {"--fit", "700", "--confidence", "90", "a.Tvl"},
                  "--confidence goes with --calibration"},
        UsageCase{"KeepOutliersWithoutCalibration",
                  {"--fit", "700", "--keep-outliers", "a.Tvl"},
                  "--keep-outliers goes with --calibration"},
        UsageCase{"ConfidenceOfNothing",
                  {"--fit", "700", "--calibration", "Movies", "--confidence", "0", "a.Tvl"},
                  "--confidence: '0' is no percentage above 0 and up to 100 (90 or 90%)"},
        UsageCase{"ConfidenceOverAHundred",
                  {"--fit", "700", "--calibration", "Movies", "--confidence=100.1%", "a.Tvl"},
                  "--confidence: '100.1%' is no percentage above 0 and up to 100 (90 or 90%)"},
        UsageCase{"SaveWithoutName", {"in.Tvl", "--save"}, "--save needs a FILE to write"},
        UsageCase{"SaveToAnEmptyName", {"--save=", "in.Tvl"}, "--save needs a FILE to write"},
        UsageCase{"SaveToStandardOutput",
                  {"--save", "-", "in.Tvl"},
                  "--save writes a file, not standard output ('-')"},
        UsageCase{
            "SaveTwice", {"--save", "a.Tvl", "--save=b.Tvl", "in.Tvl"}, "--save may be given once"},
        UsageCase{"SaveWithTwoInputs",
                  {"--save=out.Tvl", "a.Tvl", "-"},
                  "--save takes at most one FILE to read, not 2"},
        // Of several faults the options' own come first, in the order of --help, whatever the
        // order given; nothing to calculate comes last.
        UsageCase{"OptionsInTheOrderOfHelp",
                  {"--write-calibration", "c.cal", "--calibration", "x", "--margin", "5", "a.Tvl"},
                  "--margin goes with --fit"},
        UsageCase{"OptionBeforeNothingToCalculate", {"--together"}, "--together goes with --fit"},
        UsageCase{"ExcludedOptionBeforeMissingFiles",
                  {"--accuracy", "--save", "x.Tvl"},
                  "--accuracy goes with neither --fit nor --save"}),
    ByCaseName);

// --help wins even over an unknown option before it, which alone would end with status 2. A user
// who mistypes an option can thus still reach the help from the same command line.
TEST(Usage, HelpAndVersionAnswerWhateverElseStands) {
  const CliResult help = RunCli({"--bogus", "--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so this is a "starts with" test: it
  // gives 0 on a match and npos otherwise. The tests below use the same idiom.
  EXPECT_EQ(help.out.rfind("Usage: tarvelo-calc [OPTIONS] [FILE ...] [KEY=VALUE ...]\n", 0), 0u);
  // Keeps the help readable on a terminal of 80 columns. size() counts bytes, so a character
  // beyond ASCII would count more than once.
  for (const std::string& line : Lines(help.out)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos);
  EXPECT_EQ(RunCli({"-h"}).out, help.out);
  const CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version is spelled out here, so this line has to change together with the program's
  // version.
  EXPECT_EQ(version.out, "tarvelo-calc 1.09\n");
}

// The first --json is the option, the one after "--" a file name. No such file exists in the
// working folder, so the run ends with status 1, a file error, instead of 2.
TEST(Usage, DoubleDashMakesTheRestFiles) {
  const CliResult r = RunCli({"--json", "--", "--json"});
  EXPECT_EQ(r.status, 1);
  // With --json an error is reported as a JSON object on standard output. The line feed needs a
  // literal of its own, because a raw string would keep the backslash and the n as two characters.
  EXPECT_EQ(r.out, R"({"file":"--json","error":"File not found."})"
                   "\n");
}

// ---- FILEs ----------------------------------------------------------------------------------

class Files : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each has its own TempFolder and the
  // tests can use the same file names, such as plain.Tvl, independently.
  TempFolder folder;

  // Writes the file and returns its path, so a call can stand inside the argument list of RunCli:
  // arguments are evaluated before the call, and the file is there when the program runs.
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
// Has no [Audio] section on purpose: its sample rate must come from the start-up value of 44100,
// which makes a value left over from another file visible in audio_mb.
constexpr std::string_view kPlain =
    "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 "
    "Pro\r\n"
    "[Video]\r\nMovieType=High action, Lots of color\r\nCartoon=False\r\nVariableBitRate=1-Pass\r\n"
    "Performance/Quality=Slowest\r\n";

// The cartoon file stands on both sides of the plain one, so a setting that leaks in either
// direction shows. If the 22050 Hz stayed, the second file would give 69 instead of 138; if
// anything of the plain file stayed, the third line would differ from the first.
TEST_F(Files, EachIsCalculatedFromTheStartInTheOrderGiven) {
  const std::string cartoon = File("cartoon.Tvl", kCartoon);
  const std::string plain = File("plain.Tvl", kPlain);
  const std::vector<std::string> lines = Lines(RunCli({"--json", cartoon, plain, cartoon}).out);
  // An ASSERT rather than an EXPECT: it ends the test here, as indexing a shorter vector below
  // would be undefined behaviour.
  ASSERT_EQ(lines.size(), 3u);
  // JsonField gives the value as it stands in the JSON, so a text is compared with its quotes,
  // through Quoted, and a number as bare digits.
  EXPECT_EQ(JsonField(lines[0], "file"), Quoted(cartoon));
  EXPECT_EQ(JsonField(lines[0], "audio_mb"), "69");
  EXPECT_EQ(JsonField(lines[0], "video_mb"), "385");
  EXPECT_EQ(JsonField(lines[1], "file"), Quoted(plain));
  EXPECT_EQ(JsonField(lines[1], "audio_mb"), "138");  // not the 22050 Hz of the file before
  EXPECT_EQ(JsonField(lines[1], "video_mb"), "826");
  EXPECT_EQ(lines[2], lines[0]);
}

// Both settings must replace what the files hold. The plain file's 138 for 90 minutes becomes 138
// * 60 / 90 = 92. The cartoon's 69 would become 46 by the time alone; the doubled sample rate
// brings it to 92 as well.
TEST_F(Files, SettingsApplyToEveryFileAfterItsLoad) {
  const CliResult r = RunCli({"--json", File("a.Tvl", kCartoon), File("b.Tvl", kPlain),
                              "TotalTime=60", "KiloHertz=44100"});
  ASSERT_EQ(r.status, 0);
  for (const std::string& line : Lines(r.out)) EXPECT_EQ(JsonField(line, "audio_mb"), "92");
}

// Failures stand on both sides of the readable file, which must still give its usual 826. Each
// failure takes its place in the output, so lines and arguments keep the same order.
TEST_F(Files, OneThatCannotBeReadStopsOnlyItself) {
  const std::string missing = folder.Path("missing.Tvl");
  const std::vector<std::string> lines =
      Lines(RunCli({"--json", missing, File("b.Tvl", kPlain), folder.Path()}).out);
  // Three arguments, three lines: a file that fails is reported, not skipped.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"file\":" + Quoted(missing) + ",\"error\":\"File not found.\"}");
  EXPECT_EQ(JsonField(lines[1], "video_mb"), "826");
  // Path() without a name is the folder itself. A folder exists but cannot be read as a file,
  // hence a message other than that for a missing one.
  EXPECT_EQ(JsonField(lines[2], "error"), Quoted("File access denied."));
  // One failure is enough for status 1, even when the last file is calculated without trouble.
  EXPECT_EQ(RunCli({missing, File("c.Tvl", kPlain)}).status, 1);
}

// Twenty-one lines: codec, rates, time, tokens, "High Action", size, performance, "Movie".
constexpr std::string_view kOldFile =
    "DivX MPEG-5.00 Pro\r\n1500\r\n128\r\n90\r\n22050\r\nStereo\r\n640*352\r\n29.97\r\n"
    "High Action\r\n\r\n\r\nMovie\r\n\r\n\r\n1-Pass\r\n";

// The same bytes come once from a file and once through "-", which reads standard input, the
// second argument of RunCli. Rate and time equal those of kPlain, so video_mb is 826 again; the
// 22050 on the fifth line halves the audio from 138 to 69. Status 0 shows that a file ending
// early, after "1-Pass", is still calculated.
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

// What a person types is checked; what a file holds keeps the window's reading.
TEST_F(Files, ValuesInAFileKeepTheWindowsReading) {
  // A copy, because the constant is a view that cannot be edited. The 12 is the length of
  // "TotalTime=90"; if kPlain no longer held that text, find would return npos and replace would
  // throw.
  std::string lenient(kPlain);
  lenient.replace(lenient.find("TotalTime=90"), 12, "TotalTime=90 min");
  // The same two values are refused with status 2 when given as settings; see PlayTimeWithAUnit
  // and SampleRateAsCaptioned. kPlain ends with a line break, so the added section header starts a
  // line of its own.
  const CliResult r =
      RunCli({"--json", File("lenient.Tvl", lenient + "[Audio]\r\nKiloHertz=48000\r\n")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // "90 min" is read as 90, so the result equals that of the unchanged file.
  EXPECT_EQ(JsonField(r.out, "video_mb"), "826");
  EXPECT_EQ(JsonField(r.out, "audio_mb"), "138");  // 48000 chose no button: 44100 stays
}

// Twenty-one lines, each named after the value it holds.
const std::string kWholeOldFile = std::string(kOldFile) + "2\r\n12\r\n10\r\n2000\r\n20\r\n300\r\n";

struct NoteCase {
  const char* name;
  // Whether the file is read with --old. The right form of file for this flag gives no note, the
  // other form gives a hint.
  bool old;
  std::string bytes;
  std::string note;  // the line after "tarvelo-calc: FILE: ", or none
};

// Stands apart from the Files fixture because it needs the parameter, so the test makes its own
// TempFolder. Its tests run as Files/Notes.
class Notes : public testing::TestWithParam<NoteCase> {};

TEST_P(Notes, TellWhatTheFormOfAFileSuggests) {
  const NoteCase& c = GetParam();
  TempFolder folder;
  const std::string file = folder.Path("input");
  WriteBytes(file, c.bytes);
  // --json sends calculation errors to standard output, which leaves standard error to the notes
  // alone and lets the test compare it whole.
  std::vector<std::string> args = {"--json", file};
  if (c.old) args.insert(args.begin(), "--old");
  const CliResult r = RunCli(args);
  // An empty note means that standard error must be empty too, without even the prefix.
  EXPECT_EQ(r.err, c.note.empty() ? "" : "tarvelo-calc: " + file + ": " + c.note + "\n");
  // The status is not checked, because a case may fail after its note: kPlain read with --old
  // stops at its second line. Even then there is one line of JSON.
  EXPECT_EQ(Lines(r.out).size(), 1u);  // the calculation itself runs as it would without
}

// The names in a warning are those of the lines that are not there: 15 lines leave the six from
// least quantizer on, one line leaves twenty. "DivX MPEG-4" has no line break and still counts as
// a line. The last cases mark where notes stop: a matching form, an empty file and a KEY=VALUE
// line without a section all stay silent.
INSTANTIATE_TEST_SUITE_P(
    Files, Notes,
    testing::Values(
        NoteCase{"CalculationFileGivenWithOld", true, std::string(kPlain),
                 "hint: this is a calculation file (its first line is a [section]); read it "
                 "without --old"},
        NoteCase{"OldFileGivenWithoutOld", false, kWholeOldFile,
                 "hint: no [section] line, only lines of values: an old calculation file of one "
                 "value per line is read with --old"},
        NoteCase{"ShortOldFile", true, std::string(kOldFile),
                 "warning: an old file has 21 lines, this one 15; read as empty: least "
                 "quantizer, greatest quantizer, first RC React/Average, second RC "
                 "React/Average, rate control, keyframe interval"},
        NoteCase{"OldFileOfOneLineWithoutItsEnd", true, "DivX MPEG-4",
                 "warning: an old file has 21 lines, this one 1; read as empty: video rate, "
                 "sound rate, play time, sample rate, channels, resolution, frame rate, kind of "
                 "movie, actual file size, performance, cartoon or movie, common sound, source, "
                 "encoder mode, least quantizer, greatest quantizer, first RC React/Average, "
                 "second RC React/Average, rate control, keyframe interval"},
        NoteCase{"WholeOldFile", true, kWholeOldFile, ""},
        NoteCase{"CalculationFile", false, std::string(kPlain), ""},
        NoteCase{"EmptyFile", false, "", ""},
        NoteCase{"KeysOutsideASection", false, "VideoRate=1500\r\n", ""}),
    ByCaseName);

// "[Calculate]" passes as the codec, which may be any text. The second line is then taken whole as
// the video rate, and "VideoRate=1500" is no number, so the calculation stops there.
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

// Saving is checked in two ways: against the exact bytes expected, then by calculating from the
// new file and comparing with the run that wrote it.
TEST_F(Files, SaveConvertsAnOldFileAndTheResultCalculatesAlike) {
  const std::string converted = folder.Path("converted.Tvl");
  const CliResult save =
      RunCli({"--json", "--old", File("old.txt", kOldFile), "--save", converted});
  ASSERT_EQ(save.status, 0) << save.err;
  // Compares every byte, including the order of keys, the CRLF line ends and the spelling of
  // CommmonSOundSettings, so a tidied key name would fail here.
  EXPECT_EQ(tarvelo::test::ReadBytes(converted), kOldFileConverted);

  const CliResult reread = RunCli({"--json", converted});
  ASSERT_EQ(reread.status, 0) << reread.err;
  // The "file" field is left out because the two runs read different paths.
  for (const char* field : {"video_mb", "audio_mb", "probable_total", "cd_size", "options"})
    EXPECT_EQ(JsonField(reread.out, field), JsonField(save.out, field)) << field;
}

// Save As writes into an existing file: foreign lines stay, the keys take the new values. The
// input may be the file written.
TEST_F(Files, SaveRewritesOnlyTheKeysOfAnExistingFile) {
  // Puts foreign content before and after the known keys: a comment line above the first section
  // and a section of its own at the end.
  const std::string film =
      File("film.Tvl", "; my notes\r\n" + std::string(kPlain) + "[Mine]\r\nx=1\r\n");
  // Input and target are the same file, so it has to be read in full before it is written. The
  // setting changes the rate from 1500 to 900 in between.
  ASSERT_EQ(RunCli({film, "VideoRate=900", "--save", film}).status, 0);
  const std::string bytes = tarvelo::test::ReadBytes(film);
  // The new rate stands directly below its section header, where the old one was: the line is
  // replaced, not added a second time. What lies between this start and [Mine] is not compared.
  EXPECT_EQ(bytes.rfind("; my notes\r\n[Calculate]\r\nVideoRate=900\r\n", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\n[Mine]\r\nx=1\r\n"), std::string::npos) << bytes;
}

// At 1500 the plain file needs 826 for video and 138 for audio, 964 in all, so fitting it into 700
// has to lower the rate. The saved file must hold that found rate, not the one that was loaded.
TEST_F(Files, SaveWritesTheRateThatFitFound) {
  const std::string fitted = folder.Path("fitted.Tvl");
  const CliResult r = RunCli({"--fit", "700", File("plain.Tvl", kPlain), "--save", fitted});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);  // "File ...", then "Video rate  N"
  ASSERT_GE(lines.size(), 2u);
  // Makes the cut below valid: "Video rate  " with its two spaces is 12 characters long, and what
  // follows is the rate.
  ASSERT_EQ(lines[1].rfind("Video rate  ", 0), 0u) << r.out;
  const std::string rate = lines[1].substr(12);
  EXPECT_NE(rate, "1500");
  // The line breaks on both sides make the match a whole line; without the last one, a rate of 98
  // would also be found in 980.
  EXPECT_NE(tarvelo::test::ReadBytes(fitted).find("\r\nVideoRate=" + rate + "\r\n"),
            std::string::npos);
}

// Nothing is written when the calculation stops; a file that cannot be written stops it with the
// window's error text, and whatever stood in its place stays.
TEST_F(Files, SaveWritesNothingWhenTheCalculationStopsOrTheFileCannotBeWritten) {
  const std::string input = File("plain.Tvl", kPlain);
  const std::string target = folder.Path("out.Tvl");
  // An empty VideoRate is no usage error. It passes the argument check and stops the calculation
  // itself, hence status 1 and the window's sentence, with the input's path in front.
  const CliResult stopped = RunCli({input, "VideoRate=", "--save", target});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, "tarvelo-calc: " + input + ": Please add a Video Bit Rate\n");
  EXPECT_FALSE(std::filesystem::exists(target));

  // The window's sentence, then the reason.
  const std::string nowhere = folder.Path("no such folder/out.Tvl");
  const CliResult unwritable = RunCli({input, "--save", nowhere});
  EXPECT_EQ(unwritable.status, 1);
  // A result that could not be saved is not printed either, so a caller does not mistake the run
  // for a complete one.
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err, "tarvelo-calc: " + input + ": Unable to write to " + nowhere +
                                ". No such file or directory.\n");

  const std::string readOnly = File("read-only.Tvl", kPlain);
  // Replaces all permission bits by read for the owner. The folder stays writable, so a save that
  // renamed a new file over the old one would slip past the refusal expected here. The test needs
  // an ordinary user, since root may write regardless of these bits.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  const CliResult refused = RunCli({input, "--save", readOnly});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tarvelo-calc: " + input + ": Unable to write to " + readOnly +
                             ". Permission denied.\n");
  // The refused save must not have emptied or shortened the file before it failed.
  EXPECT_EQ(tarvelo::test::ReadBytes(readOnly), kPlain);
}

// Without a FILE, --save writes the calculation of the settings alone, as the window's Save As
// would after they were typed into a window fresh from start-up.
TEST_F(Files, SaveFromTheSettingsAlone) {
  const std::string film = folder.Path("film.Tvl");
  const CliResult save =
      RunCli({"--json", "--save", film, "VideoRate=900", "SoundRate=128", "TotalTime=90"});
  ASSERT_EQ(save.status, 0) << save.err;
  const std::string bytes = tarvelo::test::ReadBytes(film);
  // Compares only the start of the file: the keys given as settings, in the order of the file
  // format. The remaining keys follow with values not checked here.
  EXPECT_EQ(bytes.rfind("[Calculate]\r\nVideoRate=900\r\nSoundRate=128\r\nTotalTime=90\r\n", 0), 0u)
      << bytes;
  const CliResult reread = RunCli({"--json", film});
  // Cuts both outputs at their first comma, which drops the leading field that tells where the
  // input came from. All the rest, results and options alike, must be the same text.
  EXPECT_EQ(reread.out.substr(reread.out.find(',')), save.out.substr(save.out.find(',')));
}

}  // namespace
}  // namespace tarvelo::cli::test
