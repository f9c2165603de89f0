// The old calculation file: 21 lines of one value each, read only.

#include <sys/stat.h>

#include "FileFixture.h"
#include "IniOracle.h"
#include "SkipMarks.h"
#include "core/CalcFiles.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

using Names = std::vector<std::string>;

// Each test writes its bytes to a file, loads it into the form's state and compares the boxes with
// what the lines call for. A line counts by its number alone, so the position of every line break
// in the test data matters.
class OldFileTest : public FileFixture {
 protected:
  void Load(std::string_view bytes) { LoadOldCalcFile(form.State(), File("old.txt", bytes)); }

  std::vector<std::string> LaterBoxes() const {
    return {s.CmbBxComSound.Text(), s.CmBxSource.Text(),      s.CmbBxVariable.Text(),
            s.CmBxMinQuant.Text(),  s.CmBxMaxQuant.Text(),    s.CmBxMinReact.Text(),
            s.CmBxMaxReact.Text(),  s.CmBxRateControl.Text(), s.CmBxMaxKeyInterval.Text()};
  }
};

TEST_F(OldFileTest, EveryLineInItsPlace) {
  s.Rad25.Checked = true;
  Load(
      "DivX MPEG-4\r\n1100\r\n64\r\n95\r\n11025\r\nMono\r\n320*288\r\n29.97\r\nLow Action\r\n"
      "650\r\nFast\r\nMovie\r\nown sound\r\nVCD\r\n2-Pass First Pass\r\n3\r\n13\r\n11\r\n"
      "1900\r\n15\r\n250\r\n22nd line\r\n");
  EXPECT_EQ(s.CBoxCodec.Text(), "DivX MPEG-4");
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-4");
  EXPECT_EQ(s.EdtVidRate.Text(), "1100");
  EXPECT_EQ(s.SoundRate.Text(), "64");
  EXPECT_EQ(s.EdtTime.Text(), "95");
  EXPECT_TRUE(s.Rad110.Checked());
  EXPECT_TRUE(s.Mono.Checked());
  EXPECT_FALSE(s.Stereo.Checked());
  EXPECT_TRUE(s.Rad320.Checked());
  EXPECT_TRUE(s.Rad2997.Checked());
  EXPECT_EQ(s.CmBxMovieType.Text(), "Low action, Low movement");
  EXPECT_EQ(s.EdtActSize.Text(), "650");
  EXPECT_EQ(s.CmbPerformance.Text(), "Fast");
  EXPECT_FALSE(s.ChckCartoon.Checked());
  // Line 15 gives way to "1-Pass" because line 1 names DivX MPEG-4.
  EXPECT_EQ(LaterBoxes(),
            (Names{"own sound", "VCD", "1-Pass", "3", "13", "11", "1900", "15", "250"}));
  EXPECT_FALSE(s.CmbBxVariable.Enabled());
}

// A missing line reads as empty text. Seven boxes take even that, while the others keep what they
// had.
TEST_F(OldFileTest, EmptyFileEmptiesTheAlwaysLines) {
  FillExample();
  // Filled before the snapshot, since a box that was already empty would not show up as changed.
  s.EdtActSize.Text = "700";
  s.CmbPerformance.Text = "Fast";
  const StateSnapshot before = Snapshot();
  Load("");
  EXPECT_EQ(NamesOf(ChangesSince(before)),
            (Names{"CBoxCodec.Text", "EdtVidRate.Text", "SoundRate.Text", "EdtTime.Text",
                   "EdtActSize.Text", "CBoxCodecV.Text", "CmbPerformance.Text"}));
  EXPECT_EQ(s.CmbPerformance.Text(), "Slowest");
  EXPECT_TRUE(s.CmbBxVariable.Enabled());  // the empty codec aligns nothing
}

TEST_F(OldFileTest, ShortFileLeavesTheLaterBoxes) {
  form.UserClicked(s.ChckCartoon);
  const Names later = LaterBoxes();
  Load("DivX MPEG-5.01 Pro\n1\n2\n3\n\n\n\n\n\n\n");
  EXPECT_TRUE(s.ChckCartoon.Checked());
  EXPECT_EQ(LaterBoxes(), later);
}

TEST_F(OldFileTest, CartoonOnLine12ReplacesTheMovieTypeOfLine9) {
  Load("\n\n\n\n\n\n\n\nLow Action\n\n\nCartoon\n");
  EXPECT_EQ(s.CmBxMovieType.Text(), "High detailed 3D animation");
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::CartoonTypes);
}

TEST_F(OldFileTest, TokensMatchWholeAndWithCase) {
  Load("\n\n\n\n48000\nstereo\n720*576 \n25\nHigh action, Lots of color\n");
  EXPECT_TRUE(s.Rad441.Checked());
  EXPECT_TRUE(s.Stereo.Checked());
  EXPECT_TRUE(s.Rad640.Checked());
  EXPECT_TRUE(s.Rad25.Checked());
  EXPECT_EQ(s.CmBxMovieType.Text(), "High action, Lots of color");
}

TEST_F(OldFileTest, UnknownCodecStandsInBothBoxesAndLeavesTheFlags) {
  Load("XviD\n");
  EXPECT_EQ(s.CBoxCodec.Text(), "XviD");
  EXPECT_EQ(s.CBoxCodecV.Text(), "XviD");
  EXPECT_TRUE(s.CmbBxVariable.Enabled());
}

TEST_F(OldFileTest, LineEndsAndBlanks) {
  // LF alone and CR LF end lines; a lone CR is dropped; blanks are text.
  Load("DivX\rMPEG-4\n15\r00\r\n \n\n\n\n\n\n\n\n\n\n\n\n   \n");
  EXPECT_EQ(s.CBoxCodec.Text(), "DivXMPEG-4");
  EXPECT_EQ(s.EdtVidRate.Text(), "1500");
  EXPECT_EQ(s.SoundRate.Text(), " ");
  EXPECT_EQ(s.CmbBxVariable.Text(), "   ");
}

// Each line of a calculation file, section lines too, is the value of its place.
TEST_F(OldFileTest, CalculationFileIsTakenLineByLine) {
  SaveCalcFile(TCalcState(), dir.Path("calc.Tvl"));
  LoadOldCalcFile(form.State(), dir.Path("calc.Tvl"));
  std::vector<std::string> lines;
  for (const oracle::Line& line : oracle::SplitLines(ReadBytes(dir.Path("calc.Tvl"))).lines)
    lines.push_back(line.text);
  // Must stop the test when it fails, because the checks below index up to lines[16], the 17th
  // line.
  ASSERT_GE(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "[Calculate]");
  EXPECT_EQ(s.CBoxCodec.Text(), lines[0]);
  EXPECT_EQ(s.CBoxCodecV.Text(), lines[0]);
  EXPECT_EQ(s.EdtVidRate.Text(), lines[1]);
  EXPECT_EQ(s.EdtTime.Text(), lines[3]);
  EXPECT_EQ(s.CmBxMaxQuant.Text(), lines[16]);
}

// A file as large as the program reads may be one long line.
TEST_F(OldFileTest, LongestFileIsReadWhole) {
  // The tail "\n1500\n" takes 6 bytes, so the file is exactly kMaxFileSize long.
  std::string huge(kMaxFileSize - 6, 'c');
  huge += "\n1500\n";
  Load(huge);
  EXPECT_EQ(s.CBoxCodec.Text().size(), kMaxFileSize - 6);
  EXPECT_EQ(s.EdtVidRate.Text(), "1500");
}

// Unlike an empty file, a path that gives no file leaves even the seven always-set boxes alone,
// and nothing is thrown.
TEST_F(OldFileTest, NoFileOrAFolderChangesNothing) {
  const StateSnapshot before = Snapshot();
  LoadOldCalcFile(form.State(), dir.Path("missing"));
  LoadOldCalcFile(form.State(), dir.Path());
  EXPECT_EQ(ChangesSince(before), Changes{});
}

TEST_F(OldFileTest, UnreadableFileFailsWithAccessDenied) {
  // Root reads a file whatever its mode bits say, so mode 0200 would not make the load fail.
  SKIP_FOR_ROOT();
  const std::string path = File("old.txt", "DivX MPEG-4\n");
  ::chmod(path.c_str(), 0200);
  const StateSnapshot before = Snapshot();
  try {
    LoadOldCalcFile(form.State(), path);
    ADD_FAILURE();
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  // The failure has to come before the first box is set, or the user would be left with a
  // half-loaded state.
  EXPECT_EQ(ChangesSince(before), Changes{});
}

// ---- Error numbers --------------------------------------------------------------------------

TEST(InOutErrorTest, SystemErrorsGiveTheirMessages) {
  // Errors without a message of their own show a number, which need not be the errno: EIO gives
  // 30, though it is 5 on Linux.
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "File not found"},
      {ENOTDIR, "Invalid filename"},
      {ENAMETOOLONG, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EISDIR, "File access denied"},
      {EIO, "I/O error 30"},
      {ENOSPC, "I/O error 28"},
  };
  for (const auto& [error, message] : cases)
    EXPECT_STREQ(InOutError(InOutErrorCode(error)).what(), message) << error;
}

}  // namespace
}  // namespace tarvelo::test
