// The File menu commands: Open, Open Old and Save As, through the window operations.

#include <unistd.h>

#include "FileFixture.h"
#include "SkipMarks.h"
#include "TableCase.h"
#include "core/CalcFiles.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

using Log = std::vector<std::string>;
using Names = std::vector<std::string>;
using Command = void (TForm1::*)();
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// These tests run the File menu commands with the dialog's answer prepared in advance, then
// compare the log of window operations, the form's state and the folder's content. The open tests
// run once for each of the two open commands, with a file in that command's own format, so both
// must load, calculate, report errors and set the caption alike. Where a command must leave the
// form alone, a snapshot is taken after the setup and compared with the state afterwards.
class FileMenuTest : public FileFixture {};

// A calculation file and an old file with the same inputs, so that both open commands can be
// held to the same flow.
struct OpenCase {
  const char* name;
  Command command;
  // Takes the rate as text, so that a case can also write "12a" or nothing at all.
  std::string (*content)(const std::string& rate);
};

std::string CalcFileWithRate(const std::string& rate) {
  return "[Calculate]\r\nVideoRate=" + rate +
         "\r\nSoundRate=128\r\nTotalTime=90\r\n"
         "VideoCodec=DivX MPEG-5.00 Pro\r\n[Video]\r\nCartoon=False\r\nVariableBitRate=1-Pass\r\n"
         "Performance/Quality=Slowest\r\nMovieType=High action, Lots of color\r\n";
}
// This format has no keys: the lines are codec, video rate, sound rate and time by position. The
// values match those in CalcFileWithRate, so one expected result serves both formats.
std::string OldFileWithRate(const std::string& rate) {
  return "DivX MPEG-5.00 Pro\r\n" + rate + "\r\n128\r\n90\r\n";
}

class OpenTest : public FileFixture, public testing::WithParamInterface<OpenCase> {
 protected:
  void Open(std::optional<std::string> name) {
    // The answer must be in place before the event runs, since the command asks for the name while
    // it runs; nullopt stands for a cancelled dialog.
    ops.nextOpenName = std::move(name);
    form.RunEvent(GetParam().command);
  }
};

TEST_P(OpenTest, LoadsCalculatesAndShowsTheName) {
  const std::string path = File("film.Tvl", GetParam().content("1500"));
  Open(path);
  EXPECT_EQ(ops.log, Log{"open dialog"});
  EXPECT_EQ(s.EdtVidRate.Text(), "1500");
  // The two leading blanks belong to the displayed text.
  EXPECT_EQ(s.EdtCdSize.Text(), "  1063 Mb");
  EXPECT_EQ(s.LabInfo.Caption(), "film.Tvl");
}

TEST_P(OpenTest, CancelChangesNothing) {
  s.LabInfo.Caption = "before.Tvl";
  // Taken after the caption is set, so that the caption's own change is not counted.
  const StateSnapshot before = Snapshot();
  Open(std::nullopt);
  EXPECT_EQ(ChangesSince(before), Changes{});
  EXPECT_EQ(ops.log, Log{"open dialog"});
}

// A missing file raises no error: the log holds just the dialog, and the caption still changes to
// the name without its folder.
TEST_P(OpenTest, NameOfNoFileOnlyShowsTheName) {
  const StateSnapshot before = Snapshot();
  Open(dir.Path("gone.Tvl"));
  EXPECT_EQ(NamesOf(ChangesSince(before)), Names{"LabInfo.Caption"});
  EXPECT_EQ(s.LabInfo.Caption(), "gone.Tvl");
  EXPECT_EQ(ops.log, Log{"open dialog"});
}

// The bad text is loaded into the box before the calculation rejects it, so the box shows "12a"
// while the caption keeps the former name.
TEST_P(OpenTest, RateThatIsNoWholeNumberStopsBeforeTheName) {
  s.LabInfo.Caption = "before.Tvl";
  Open(File("bad.Tvl", GetParam().content("12a")));
  EXPECT_EQ(ops.log, (Log{"open dialog", "error: '12a' is not a valid integer value."}));
  EXPECT_EQ(s.EdtVidRate.Text(), "12a");
  EXPECT_EQ(s.LabInfo.Caption(), "before.Tvl");
}

// Unlike "12a", an empty rate does not end the command: the message and the focus are logged, and
// the caption still follows.
TEST_P(OpenTest, MissingRateIsReportedAndTheNameShown) {
  Open(File("empty-rate.Tvl", GetParam().content("")));
  EXPECT_EQ(ops.log, (Log{"open dialog", kNoRate, "focus: EdtVidRate"}));
  EXPECT_EQ(s.LabInfo.Caption(), "empty-rate.Tvl");
}

// A file that is there but cannot be read is no success: the same error for both commands,
// nothing loaded, no calculation, and the name not shown.
TEST_P(OpenTest, UnreadableFileStopsWithAccessDenied) {
  // Root may read a file whatever its mode, so taking away the read right would not stop the open
  // there.
  SKIP_FOR_ROOT();
  const std::string path = File("locked.Tvl", GetParam().content("1500"));
  ::chmod(path.c_str(), 0200);
  s.LabInfo.Caption = "before.Tvl";
  const StateSnapshot before = Snapshot();
  Open(path);
  EXPECT_EQ(ops.log, (Log{"open dialog", "error: File access denied."}));
  EXPECT_EQ(ChangesSince(before), Changes{});
}

// A file larger than the program reads is refused before it is read, sparse or not.
TEST_P(OpenTest, FileTooLargeIsRefusedAndChangesNothing) {
  const std::string path = File("huge.Tvl", GetParam().content("1500"));
  // Growing the file by truncate adds a hole instead of written data, so the test stays cheap. One
  // byte over the limit is the smallest size that must be refused.
  ASSERT_EQ(::truncate(path.c_str(), kMaxFileSize + 1), 0);
  s.LabInfo.Caption = "before.Tvl";
  const StateSnapshot before = Snapshot();
  Open(path);
  EXPECT_EQ(ops.log, (Log{"open dialog", "error: '" + path + "' is too large to open."}));
  EXPECT_EQ(ChangesSince(before), Changes{});
}

// The limit itself is allowed, and the NUL bytes after the last line do not disturb the values
// before them.
TEST_P(OpenTest, FileOfTheLargestSizeIsRead) {
  const std::string path = File("largest.Tvl", GetParam().content("1500"));
  ASSERT_EQ(::truncate(path.c_str(), kMaxFileSize), 0);  // NUL bytes after the content
  Open(path);
  EXPECT_EQ(s.EdtVidRate.Text(), "1500");
  EXPECT_EQ(s.LabInfo.Caption(), "largest.Tvl");
}

INSTANTIATE_TEST_SUITE_P(Commands, OpenTest,
                         testing::Values(OpenCase{"Open", &TForm1::Open1Click, &CalcFileWithRate},
                                         OpenCase{"OpenOld", &TForm1::OpenOld1Click,
                                                  &OldFileWithRate}),
                         ByCaseName);

// Unlike the open commands, Save As leaves the caption at "before.Tvl", which the empty list of
// changes proves.
TEST_F(FileMenuTest, SaveAsWritesTheFileAndNothingElse) {
  FillExample();
  s.LabInfo.Caption = "before.Tvl";
  const StateSnapshot before = Snapshot();
  ops.nextSaveName = dir.Path("saved.Tvl");
  form.RunEvent(&TForm1::SaveAs1Click);
  EXPECT_EQ(ops.log, Log{"save dialog"});
  EXPECT_EQ(ChangesSince(before), Changes{});
  EXPECT_TRUE(ReadBytes(dir.Path("saved.Tvl")).starts_with("[Calculate]\r\nVideoRate=1500\r\n"));
}

// No save name was prepared, which the dialog reports as a cancel.
TEST_F(FileMenuTest, SaveAsCancelledWritesNothing) {
  form.RunEvent(&TForm1::SaveAs1Click);
  EXPECT_EQ(ops.log, Log{"save dialog"});
  EXPECT_EQ(dir.EntryCount(), 0u);
}

TEST_F(FileMenuTest, SaveAsThatCannotWriteShowsThePath) {
  // A plain file stands where the path needs a folder, so the save fails for root as well, without
  // any change of rights.
  WriteBytes(dir.Path("plain"), "x");
  ops.nextSaveName = dir.Path("plain/saved.Tvl");
  form.RunEvent(&TForm1::SaveAs1Click);
  EXPECT_EQ(ops.log,
            (Log{"save dialog", "error: Unable to write to " + dir.Path("plain/saved.Tvl") + "."}));
}

}  // namespace
}  // namespace tarvelo::test
