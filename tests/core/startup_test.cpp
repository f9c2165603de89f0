// Start-up and shutdown: Config.ini in the folder the program started in.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "RecordingOps.h"
#include "SkipMarks.h"

namespace tarvelo::test {
namespace {

using Log = std::vector<std::string>;

// Runs the form through start-up and close against real temporary folders and checks what passes
// between its state and Config.ini. The usual course is CreateIn on a folder, a look at the state,
// then FormClose, the step that writes the file. The forms are locals of the tests and share the
// fixture's ops, whose log gathers what they report, so an empty log means that nothing was
// reported. GoogleTest builds a new fixture for each test, so folder and log start afresh.
class StartupTest : public testing::Test {
 protected:
  // A Config.ini that start-up cannot read counts as absent and is kept: the window starts
  // from the creation state, and the close says that it cannot write it.
  void ExpectCountedAsAbsent() {
    TForm1 form(ops);
    CreateIn(form, folder.Path());
    // Both callers put VideoRate=999 in the file first, so an empty rate shows that nothing was
    // taken from it.
    EXPECT_EQ(form.State().EdtVidRate.Text(), "");
    EXPECT_EQ(ops.log, Log{});
    form.RunEvent(&TForm1::FormClose);
    EXPECT_EQ(ops.log, Log{"error: Unable to write to " + folder.Path("Config.ini") + "."});
  }

  TempFolder folder;
  RecordingOps ops;
};

TEST_F(StartupTest, FirstRunShowsTheCreationValuesAndClosingWritesConfig) {
  TForm1 form(ops);
  CreateIn(form, folder.Path());
  EXPECT_EQ(form.StartDir(), folder.Path());
  EXPECT_EQ(form.State().EdtVidRate.Text(), "");
  EXPECT_TRUE(form.State().CmbBxVariable.Enabled());
  EXPECT_FALSE(form.State().AboutTab.TabVisible());
  EXPECT_EQ(form.State().ProbableTotal.Text(), "") << "no calculation at start-up";
  EXPECT_EQ(folder.EntryCount(), 0u);
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_TRUE(ReadBytes(folder.Path("Config.ini")).starts_with("[Calculate]\r\nVideoRate=\r\n"));
}

TEST_F(StartupTest, ASecondRunRestoresWhatTheFirstSaved) {
  {
    // The inner scope ends the first form before the second is created, leaving the file to carry
    // the values over.
    TForm1 first(ops);
    CreateIn(first, folder.Path());
    first.UserTyped(first.State().EdtVidRate, "1500");
    first.UserTyped(first.State().CBoxCodec, "DivX MPEG-4");
    first.UserClicked(first.State().ChckCartoon);
    first.State().CmBxMovieType.Text = "Med movement 2D animation";
    first.RunEvent(&TForm1::FormClose);
  }
  TForm1 second(ops);
  CreateIn(second, folder.Path());
  const TCalcState& s = second.State();
  EXPECT_EQ(s.EdtVidRate.Text(), "1500");
  // Typed into CBoxCodec above but read from CBoxCodecV here, so the two have to agree after the
  // restore.
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-4");
  EXPECT_FALSE(s.CmbBxVariable.Enabled());
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::CartoonTypes);
  EXPECT_EQ(s.CmBxMovieType.Text(), "Med movement 2D animation");
  EXPECT_EQ(s.EdtCLI.Text(), "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5");
  EXPECT_EQ(ops.log, Log{});
}

TEST_F(StartupTest, ConfigStaysInTheStartFolderWhereverTheCurrentFolderGoes) {
  TempFolder other;
  WriteBytes(other.Path("Config.ini"), "[Calculate]\r\nVideoRate=999\r\n");
  TForm1 form(ops);
  CreateIn(form, folder.Path());
  EXPECT_EQ(form.State().EdtVidRate.Text(), "") << "another folder's Config.ini is not read";
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(other.Path());  // as a file dialog may leave it
  form.RunEvent(&TForm1::FormClose);
  // The current folder belongs to the whole process, so it is put back for the tests that run
  // after this one.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(folder.Path("Config.ini")));
  EXPECT_EQ(ReadBytes(other.Path("Config.ini")), "[Calculate]\r\nVideoRate=999\r\n");
}

TEST_F(StartupTest, ConfigPathJoinsWithOneSeparator) {
  TForm1 form(ops);
  // "/" already ends in the separator, and plain joining would give "//Config.ini". The form is
  // never closed here, so the test writes nothing to the root folder.
  CreateIn(form, "/");
  EXPECT_EQ(form.ConfigPath(), "/Config.ini");
  CreateIn(form, folder.Path());
  EXPECT_EQ(form.ConfigPath(), folder.Path() + "/Config.ini");
}

TEST_F(StartupTest, AConfigThatCannotBeWrittenIsReportedAndTheOldOneKept) {
  TForm1 form(ops);
  CreateIn(form, folder.Path());
  std::filesystem::create_directory(folder.Path("Config.ini"));  // no file can stand there
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{"error: Unable to write to " + folder.Path("Config.ini") + "."});
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Config.ini")));
}

TEST_F(StartupTest, UnreadableConfigCountsAsAbsentAndIsKept) {
  // Root reads a file whatever its mode bits say, so mode 0200 would hide nothing from it.
  SKIP_FOR_ROOT();
  const std::string config = folder.Path("Config.ini");
  WriteBytes(config, "[Calculate]\r\nVideoRate=999\r\n");
  ::chmod(config.c_str(), 0200);
  // Mode 0200 still lets the owner write: the close has to refuse because the file could not be
  // read, or 999 would be lost.
  ExpectCountedAsAbsent();
  ::chmod(config.c_str(), 0600);
  EXPECT_EQ(ReadBytes(config), "[Calculate]\r\nVideoRate=999\r\n");
}

// The start folder renamed while the window runs: Config.ini still lands in it.
TEST_F(StartupTest, ConfigFollowsTheStartFolderThroughARename) {
  TempFolder parent;
  const std::string before = parent.Path("films"), after = parent.Path("films-renamed");
  std::filesystem::create_directory(before);
  TForm1 form(ops);
  CreateIn(form, before);
  form.State().EdtVidRate.Text = "1234";
  std::filesystem::rename(before, after);
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_TRUE(ReadBytes(after + "/Config.ini").starts_with("[Calculate]\r\nVideoRate=1234\r\n"));
  EXPECT_FALSE(std::filesystem::exists(before));
}

// A failed close names Config.ini as the user knows it, not by the folder's handle.
TEST_F(StartupTest, StartFolderRemovedIsReportedByItsName) {
  TempFolder parent;
  const std::string gone = parent.Path("gone");
  std::filesystem::create_directory(gone);
  TForm1 form(ops);
  CreateIn(form, gone);
  // This remove takes only an empty directory, so it also relies on start-up leaving no file
  // there.
  std::filesystem::remove(gone);
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{"error: Unable to write to " + gone + "/Config.ini."});
}

// A sparse Config.ini of 30 GB is not read, and stays.
TEST_F(StartupTest, ConfigTooLargeCountsAsAbsentAndIsKept) {
  const std::string config = folder.Path("Config.ini");
  WriteBytes(config, "[Calculate]\r\nVideoRate=999\r\n");
  // Lengthens the 28 bytes to 30 * 2^30 = 32212254720; the LL keeps the shift from overflowing
  // int. Without the new length the file would be an ordinary readable one, hence ASSERT.
  ASSERT_EQ(::truncate(config.c_str(), 30LL << 30), 0);
  ExpectCountedAsAbsent();
  EXPECT_EQ(std::filesystem::file_size(config), 30ULL << 30);
  // The refused close must not leave a second file beside Config.ini either.
  EXPECT_EQ(folder.EntryCount(), 1u);
}

}  // namespace
}  // namespace tarvelo::test
