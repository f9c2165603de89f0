// The calculation file: what SaveCalcFile writes, what LoadCalcFile reads back and the
// reactions it starts, and saves that cannot be done.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "CalcFileOracle.h"
#include "FileFixture.h"
#include "SkipMarks.h"
#include "TableCase.h"
#include "core/CalcFileKeys.h"
#include "core/CalcFiles.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

using Names = std::vector<std::string>;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// Tests save the form's state to a file or load prepared bytes into it, then compare the bytes on
// disk or the members that changed. The files live in dir, apart from the folder the form started
// in, so dir.EntryCount() counts just what the test and the save put there. Loading acts on a
// state that already holds values, which is why many tests set a member first and then check
// whether the file replaced it or left it alone.
class CalcFileTest : public FileFixture {
 protected:
  // Saves this form's state and loads it into a second, fresh form.
  void RoundTrip(FormFixture& other) {
    // Saving does not touch the other form, so whatever the file has no key for stays in it as the
    // test prepared it.
    const std::string path = dir.Path("calc.Tvl");
    SaveCalcFile(s, path);
    LoadCalcFile(other.form.State(), path);
  }
  // Overwrites the same file on each call and loads into the same form, so a second Load starts
  // from the state that the first one left.
  void Load(std::string_view bytes) { LoadCalcFile(form.State(), File("calc.Tvl", bytes)); }
};

// ---- Writing --------------------------------------------------------------------------------

// Each key in its section, in the table's order, with the value the documents give the setting
// at creation, one CR LF line each.
TEST_F(CalcFileTest, NewFileFromTheStateAtCreation) {
  // A bare state, without the form's start-up, so the file shows the values from creation alone.
  const TCalcState created;
  const std::string path = dir.Path("new.Tvl");
  SaveCalcFile(created, path);
  const std::string saved = ReadBytes(path);
  EXPECT_EQ(saved, oracle::ExpectedSave("", oracle::WritesAtCreation()));
  // A literal beginning beside the oracle's text, so that the layout is also pinned by something
  // the oracle does not compute.
  EXPECT_TRUE(saved.starts_with("[Calculate]\r\nVideoRate=\r\nSoundRate=\r\n")) << saved;
}

TEST_F(CalcFileTest, SavingOverAFileKeepsItsOtherLinesAndAnUnwrittenSoundMode) {
  // The lines end in a bare LF on purpose: lines that are kept or changed in place keep that
  // ending, while added lines end in CR LF.
  const std::string path = File("calc.Tvl",
                                "; mine\n[Audio]\nSoundMode=Dolby 5.1\nKiloHertz=48000\n"
                                "[Notes]\nseen=yes\n");
  form.UserClicked(s.Stereo);  // no channel box ticked now
  SaveCalcFile(s, path);
  const std::string saved = ReadBytes(path);
  EXPECT_TRUE(saved.starts_with("; mine\n[Audio]\nSoundMode=Dolby 5.1\nKiloHertz=44100\n"))
      << saved;
  // The CR LF before [Notes] belongs to a key added at the end of [Audio]. A section that the file
  // lacks, here [Calculate], goes after the last one.
  EXPECT_NE(saved.find("\r\n[Notes]\nseen=yes\n[Calculate]\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved, oracle::ExpectedSave("; mine\n[Audio]\nSoundMode=Dolby 5.1\nKiloHertz=48000\n"
                                        "[Notes]\nseen=yes\n",
                                        oracle::CalcWrites(s)));

  // With no box ticked, the save wrote no SoundMode, so the old "Dolby 5.1" is still in the file
  // and a load picks it up.
  FormFixture other;
  LoadCalcFile(other.form.State(), path);
  EXPECT_TRUE(other.s.Dolby.Checked());
  EXPECT_FALSE(other.s.Stereo.Checked());
}

// ---- Reading back ---------------------------------------------------------------------------

TEST_F(CalcFileTest, RoundTripGivesBackEveryStoredInput) {
  form.UserTyped(s.CBoxCodec, "DivX MPEG-5.02 Pro");
  s.EdtVidRate.Text = "1300";
  s.SoundRate.Text = "96";
  s.EdtTime.Text = "92.5";
  s.EdtActSize.Text = "700 Mb";
  s.Rad110.Checked = true;
  s.Mono.Checked = true;
  s.CmbBxComSound.Text = "my own setting";
  s.CBoxAudio.Text = "No compression (Wav)";
  s.Rad320.Checked = true;
  // The box must come before the movie type: ticking it replaces the type with the reaction's own
  // text.
  s.ChckCartoon.Checked = true;
  s.CmBxMovieType.Text = "Med movement 2D animation";
  s.CmBxSource.Text = "TV";
  s.Rad20.Checked = true;
  s.CmbBxVariable.Text = "2-Pass Second Pass";
  s.CmbPerformance.Text = "Fast";
  s.CmBxMinQuant.Text = "3";
  s.CmBxMaxQuant.Text = "14";
  s.CmBxMinReact.Text = "11";
  s.CmBxMaxReact.Text = "2100";
  s.CmBxRateControl.Text = "21";
  s.CmBxMaxKeyInterval.Text = "301";
  // Has no key in the file, so it must be missing from the list of changes below.
  s.EdtCdSize.Text = "not stored";

  FormFixture other;
  // Every value above differs from the one a fresh form has, so each stored member has to show up
  // as a change.
  const StateSnapshot before = other.Snapshot();
  RoundTrip(other);
  const Changes changes = other.ChangesSince(before);
  for (const Change& c : changes) EXPECT_EQ(c.after, s.Find(c.name)->ValueText()) << c.name;
  // A radio button appears with the one it replaced, such as Rad441 going off and Rad110 going on.
  // The list of movie types changes through the cartoon reaction, and the boxes for rate control
  // and key interval go by the names ComboBox7 and ComboBox8.
  EXPECT_EQ(
      NamesOf(changes),
      (Names{
          "CBoxCodec.Text",     "EdtVidRate.Text",     "SoundRate.Text",      "EdtTime.Text",
          "EdtActSize.Text",    "Rad441.Checked",      "Rad110.Checked",      "Stereo.Checked",
          "Mono.Checked",       "CBoxAudio.Text",      "CmbBxComSound.Text",  "CBoxCodecV.Text",
          "Rad640.Checked",     "Rad320.Checked",      "Rad2997.Checked",     "Rad20.Checked",
          "CmBxMovieType.Text", "CmBxMovieType.Items", "ChckCartoon.Checked", "CmBxSource.Text",
          "CmbBxVariable.Text", "CmbPerformance.Text", "CmBxMinQuant.Text",   "CmBxMaxQuant.Text",
          "CmBxMinReact.Text",  "CmBxMaxReact.Text",   "ComboBox7.Text",      "ComboBox8.Text"}));
}

struct LossCase {
  const char* name;
  std::string typed;
  std::string loaded;
};

// CalcFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CalcFileLossTest : public CalcFileTest, public testing::WithParamInterface<LossCase> {};

TEST_P(CalcFileLossTest, TextComesBackAsTheLayoutAllows) {
  // This box takes any text and its key is read back as plain text, so the losses seen are those
  // of the file layout.
  s.CmbBxComSound.Text = GetParam().typed;
  FormFixture other;
  RoundTrip(other);
  EXPECT_EQ(other.s.CmbBxComSound.Text(), GetParam().loaded);
}

// Blanks and tabs at both ends go, then one pair of matching quotes. A value is cut to 2047 bytes:
// 2100 go in and 2047 come back. The bytes E9 and 80 pass through without any conversion.
INSTANTIATE_TEST_SUITE_P(
    Texts, CalcFileLossTest,
    testing::Values(LossCase{"LeadingBlanksOfAPreset", lists::CommonSound[9],
                             lists::CommonSound[9].substr(2)},
                    LossCase{"BlanksAtBothEnds", " \t a b \t ", "a b"},
                    LossCase{"EnclosingQuotes", "'a b'", "a b"},
                    LossCase{"UnevenQuotesStay", "\"a b'", "\"a b'"},
                    LossCase{"LongTextIsCut", std::string(2100, 'x'), std::string(2047, 'x')},
                    LossCase{"BytesAboveAsciiStayAsTheyAre", "Caf\xE9 \x80", "Caf\xE9 \x80"}),
    ByCaseName);

TEST_F(CalcFileTest, NoChannelTickedLeavesTheChannelBoxesAlone) {
  form.UserClicked(s.Stereo);
  FormFixture other;
  // Dolby differs from the Stereo of a fresh form, so it can only survive if the load leaves the
  // channel boxes alone.
  other.form.UserClicked(other.s.Dolby);
  RoundTrip(other);
  EXPECT_TRUE(other.s.Dolby.Checked());
  EXPECT_FALSE(other.s.Stereo.Checked() || other.s.Mono.Checked());
}

// ---- Missing sections and keys --------------------------------------------------------------

TEST_F(CalcFileTest, FileWithoutSectionsClearsCartoonAndEmptiesModeAndPerformance) {
  // Ticked and filled beforehand, because a fresh form has the cartoon box clear already and
  // clearing it would not show.
  form.UserClicked(s.ChckCartoon);
  s.CmbBxVariable.Text = "2-Pass First Pass";
  const StateSnapshot before = Snapshot();
  Load("DivX MPEG-5.00 Pro\r\n1500\r\n[nothing]\r\n");
  // A missing section leaves its text boxes as they were, except for these: the cartoon box is
  // cleared, with its reaction, and the mode and performance are emptied.
  EXPECT_EQ(NamesOf(ChangesSince(before)),
            (Names{"CmBxMovieType.Text", "CmBxMovieType.Items", "ChckCartoon.Checked",
                   "CmbBxVariable.Text", "CmbPerformance.Text"}));
  EXPECT_EQ(s.CmBxMovieType.Text(), "High action, Lots of color");  // the reaction's text
  EXPECT_EQ(s.CmbBxVariable.Text(), "");
  EXPECT_EQ(s.CmbPerformance.Text(), "");
}

TEST_F(CalcFileTest, FileWithoutSectionsStillAlignsMpeg4ToOnePass) {
  form.UserTyped(s.CBoxCodec, "DivX MPEG-4");
  Load("");
  // The load first empties the mode, as in the test above; the alignment with the codec that
  // follows puts "1-Pass" back.
  EXPECT_EQ(s.CmbBxVariable.Text(), "1-Pass");
}

TEST_F(CalcFileTest, VideoSectionWithoutItsKeysTicksCartoonAndChoosesTheFirstFrameRate) {
  // Moves the choice away from the first frame rate, so that falling back to it is visible.
  s.Rad25.Checked = true;
  const StateSnapshot before = Snapshot();
  Load("[Video]\r\nMinQuantizer=4\r\n");
  // The opposite of a file without the section, which clears the box: here [Video] exists and only
  // its Cartoon key is missing.
  EXPECT_TRUE(s.ChckCartoon.Checked());
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::CartoonTypes);
  EXPECT_TRUE(s.Rad2997.Checked());
  EXPECT_EQ(NamesOf(ChangesSince(before)),
            (Names{"Rad2997.Checked", "Rad25.Checked", "CmBxMovieType.Text", "CmBxMovieType.Items",
                   "ChckCartoon.Checked", "CmBxSource.Text", "CmbBxVariable.Text",
                   "CmbPerformance.Text", "CmBxMinQuant.Text", "CmBxMaxQuant.Text",
                   "CmBxMinReact.Text", "CmBxMaxReact.Text", "ComboBox7.Text", "ComboBox8.Text"}));
  EXPECT_EQ(s.CmBxMovieType.Text(), "");  // the section is there, the key is not
}

TEST_F(CalcFileTest, CalculateSectionWithoutVideoRateEmptiesIt) {
  s.EdtVidRate.Text = "1500";
  s.SoundRate.Text = "128";
  Load("[Calculate]\r\nSoundRate=64\r\n[Audio]\r\nSoundCodec=x\r\n");
  EXPECT_EQ(s.EdtVidRate.Text(), "");
  EXPECT_EQ(s.SoundRate.Text(), "64");
  // VideoCodec is missing from a section that is present, so its box is emptied like the video
  // rate.
  EXPECT_EQ(s.CBoxCodec.Text(), "");
  // The common sound setting keeps its text when its key is missing.
  EXPECT_EQ(s.CmbBxComSound.Text(), lists::CommonSound[6]);
}

// ---- Tokens and the reactions they start ----------------------------------------------------

TEST_F(CalcFileTest, TokensMatchWholeAndWithCase) {
  s.Rad441.Checked = true;
  // "stereo" and "true" differ from the tokens only in case and must not match. The first leaves
  // the channel as it was; the second leaves the cartoon box clear.
  Load(
      "[Audio]\r\nKiloHertz=48000\r\nSoundMode=stereo\r\n[Video]\r\nCartoon=true\r\n"
      "Resolution=720*576 \r\n");
  EXPECT_TRUE(s.Rad441.Checked());  // "48000" is no token; Rad448 is stored as "44800"
  EXPECT_TRUE(s.Stereo.Checked());  // unchanged
  EXPECT_TRUE(s.Rad720.Checked());  // the blank is not part of the value
  EXPECT_FALSE(s.ChckCartoon.Checked());

  Load("[Audio]\r\nKiloHertz=44800\r\nSoundMode=Dolby 5.1\r\n");
  EXPECT_TRUE(s.Rad448.Checked());
  EXPECT_TRUE(s.Dolby.Checked());
  EXPECT_FALSE(s.Stereo.Checked() || s.Mono.Checked());
}

TEST_F(CalcFileTest, Mpeg4ForcesOnePassAndDisablesTheAdvancedOptions) {
  // The file asks for two passes, yet the codec wins, as the mode is aligned with it after the
  // values are read.
  Load("[Calculate]\r\nVideoCodec=DivX MPEG-4\r\n[Video]\r\nVariableBitRate=2-Pass First Pass\r\n");
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-4");
  EXPECT_EQ(s.CmbBxVariable.Text(), "1-Pass");
  EXPECT_FALSE(s.CmbBxVariable.Enabled());
  EXPECT_FALSE(s.EdtCLI.Enabled());
}

TEST_F(CalcFileTest, UnknownCodecLeavesTheVideoTabCodecAndTheFlags) {
  // A codec the form does not know starts no reaction: the text goes into its own box only.
  Load("[Calculate]\r\nVideoCodec=XviD\r\n");
  EXPECT_EQ(s.CBoxCodec.Text(), "XviD");
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-5.00 Pro");
  EXPECT_TRUE(s.CmbBxVariable.Enabled());
}

TEST_F(CalcFileTest, CartoonSwapsTheListAndTheStoredMovieTypeIsShown) {
  Load("[Video]\r\nMovieType=High movement 2D animation\r\nCartoon=True\r\n");
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::CartoonTypes);
  // Ticking the box puts in a type of its own, so the stored type has to be applied after it,
  // whatever the order of the keys in the file.
  EXPECT_EQ(s.CmBxMovieType.Text(), "High movement 2D animation");
}

TEST_F(CalcFileTest, QualityBasedModeLoadsWithoutTheModeSwitch) {
  // Loading sets the text without running the reaction to typing, so the rate box stays visible
  // and the label keeps its first caption.
  Load("[Video]\r\nVariableBitRate=1-Pass Quality-based\r\n");
  EXPECT_EQ(s.CmbBxVariable.Text(), "1-Pass Quality-based");
  EXPECT_TRUE(s.EdtVidRate.Visible());
  EXPECT_FALSE(s.CmbQuantizerRate.Visible());
  EXPECT_EQ(s.LabVidRate.Caption(), "Video Rate:");
}

TEST_F(CalcFileTest, NoFileOrAFolderChangesNothing) {
  const StateSnapshot before = Snapshot();
  LoadCalcFile(form.State(), dir.Path("missing.Tvl"));
  LoadCalcFile(form.State(), dir.Path());
  std::filesystem::create_symlink(dir.Path("missing.Tvl"), dir.Path("dangling"));
  LoadCalcFile(form.State(), dir.Path("dangling"));
  EXPECT_EQ(ChangesSince(before), Changes{});
}

// ---- Hostile files --------------------------------------------------------------------------

TEST_F(CalcFileTest, LargestAndBinaryFilesLoadWithoutHarm) {
  std::string huge(kMaxFileSize, 'v');
  // The header is exactly 22 characters long and replaces as many, so the file stays at the
  // largest permitted size.
  huge.replace(0, 22, "[Calculate]\nVideoRate=");
  Load(huge);
  EXPECT_EQ(s.EdtVidRate.Text().size(), 2047u);

  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string junk(1u << 20, '\0');
  for (char& c : junk) c = char(random());
  Load(junk);
  EXPECT_EQ(s.CmbBxVariable.Text(), "");
}

// ---- Saves that cannot be done --------------------------------------------------------------

TEST_F(CalcFileTest, PathThatCannotHoldAFileFailsWithItsName) {
  WriteBytes(dir.Path("plain"), "x");
  std::filesystem::create_directory(dir.Path("folder.Tvl"));
  ::mkfifo(dir.Path("pipe.Tvl").c_str(), 0600);  // reading it must not wait for a writer
  // Four ways to fail: a plain file used as a folder, a folder in the place of the file, a pipe,
  // and parent folders that do not exist.
  for (const std::string& path : {dir.Path("plain/calc.Tvl"), dir.Path("folder.Tvl"),
                                  dir.Path("pipe.Tvl"), dir.Path("no/such/calc.Tvl")}) {
    try {
      SaveCalcFile(s, path);
      ADD_FAILURE() << path;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), "Unable to write to " + path);
    }
  }
  EXPECT_EQ(ReadBytes(dir.Path("plain")), "x");
  // Just the three entries made above: no temporary file is left over and the missing folders were
  // not created.
  EXPECT_EQ(dir.EntryCount(), 3u);
}

// A write that fails half-way, even for root: the file size limit stops it.
TEST_F(CalcFileTest, FailedWriteLeavesTheFormerFileAndNoTemporaryFile) {
  const std::string former = "[Notes]\r\n" + std::string(8000, 'n') + "\r\n";
  const std::string path = File("calc.Tvl", former);
  // The old file has 8011 bytes and this text adds 9000 more, well beyond the limit of 12000 set
  // below, so the write breaks off part of the way through.
  s.CmBxSource.Text = std::string(9000, 's');

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process; when it is ignored, the write returns an error that
  // the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered, since an ordinary process could not raise the hard one again.
  limited.rlim_cur = 12000;
  setrlimit(RLIMIT_FSIZE, &limited);
  EXPECT_THROW(SaveCalcFile(s, path), WriteError);
  // The limit holds for the whole process, so it is lifted before anything else is written.
  // EXPECT_THROW lets the test go on after a failure, so this line is reached then too.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(ReadBytes(path), former);
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// A save never writes a file that Open would refuse as too large: the former file stays.
TEST_F(CalcFileTest, SaveThatWouldPassTheSizeLimitIsRefused) {
  SKIP_IN_QUICK_LOOP();
  // With its 13 bytes of header, key and line end, the file is 87 bytes short of the limit. It can
  // still be opened itself, but the sections that a save adds do not fit.
  const std::string former = "[Notes]\r\nn=" + std::string(kMaxFileSize - 100, 'n') + "\r\n";
  const std::string path = File("big.Tvl", former);
  try {
    SaveCalcFile(s, path);
    ADD_FAILURE() << "the save went through";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.Reason(), EFBIG);
  }
  EXPECT_EQ(ReadBytes(path), former);
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// Links of the user's own on the way are followed as the system follows them: ".." after a
// link is the parent of where the link leads.
TEST_F(CalcFileTest, SaveThroughFolderLinksLandsWhereTheSystemWouldOpen) {
  std::filesystem::create_directories(dir.Path("real/sub"));
  std::filesystem::create_directory_symlink("real/sub", dir.Path("link"));
  std::filesystem::create_directory_symlink(dir.Path("link"), dir.Path("absolute"));
  // The link leads to real/sub, whose parent is real, so the file lands in real/up.Tvl. Dropping
  // "link/.." as text would put it beside the link instead.
  SaveCalcFile(s, dir.Path("link/../up.Tvl"));
  SaveCalcFile(s, dir.Path("absolute/./down.Tvl"));
  // Step by step: real, real/sub, then two levels up to the test's folder, and down into real/sub
  // again.
  SaveCalcFile(s, dir.Path("link/../sub/../../real/sub/again.Tvl"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path("real/up.Tvl")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path("real/sub/down.Tvl")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path("real/sub/again.Tvl")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link")));
}

TEST_F(CalcFileTest, SaveKeepsPermissionsAndReplacesWhatALinkPointsTo) {
  const std::string target = File("target.Tvl", "[Notes]\r\nx=1\r\n");
  ::chmod(target.c_str(), 0640);
  // A relative target counts from the link's own folder, not from the current one.
  std::filesystem::create_symlink("target.Tvl", dir.Path("link.Tvl"));
  SaveCalcFile(s, dir.Path("link.Tvl"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.Tvl")));
  EXPECT_TRUE(ReadBytes(target).starts_with("[Notes]\r\nx=1\r\n[Calculate]\r\n"));
  struct stat st {};
  ::stat(target.c_str(), &st);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.EntryCount(), 2u);
}

// Root may write anything, so these need an ordinary user.
TEST_F(CalcFileTest, ReadOnlyFileOrUnreadableFileIsNotReplaced) {
  SKIP_FOR_ROOT();
  // 0444 may be read but not written, 0200 the reverse. The second must fail as well, because a
  // save has to read the old lines in order to keep them.
  for (const mode_t mode : {0444, 0200}) {
    const std::string path = File("calc.Tvl", "[Notes]\r\n");
    ::chmod(path.c_str(), mode);
    EXPECT_THROW(SaveCalcFile(s, path), WriteError) << mode;
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "[Notes]\r\n");
    EXPECT_EQ(dir.EntryCount(), 1u);
  }
}

TEST_F(CalcFileTest, ReadOnlyFolderTakesAWritableFileInPlaceButNoNewOne) {
  SKIP_FOR_ROOT();
  const std::string path = File("calc.Tvl", "[Notes]\r\n");
  ::chmod(dir.Path().c_str(), 0555);
  // No entry can be created in or renamed within this folder, so the save has to write into the
  // existing file itself.
  SaveCalcFile(s, path);
  EXPECT_THROW(SaveCalcFile(s, dir.Path("new.Tvl")), WriteError);
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_TRUE(ReadBytes(path).starts_with("[Notes]\r\n[Calculate]\r\n"));
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// Each value that the key table offers (the manual page lists them) is one that a save writes
// and a load gives back, for the movie types of a cartoon too; the blanks that lead some
// common sound settings in their list are lost, as a file keeps no blanks around a value.
TEST_F(CalcFileTest, EveryValueOnOfferComesBackFromAFile) {
  SKIP_IN_QUICK_LOOP();
  // This form's cartoon box decides which movie types key.choices(s) offers, so it has to match
  // the box ticked in the saved form on each pass.
  for (const bool cartoon : {false, true}) {
    for (const FileKey& key : CalcFileKeys()) {
      for (const std::string& value : key.choices(s)) {
        FormFixture saved, loaded;
        // Set before the value is applied, since ticking the box would replace a movie type
        // already put in.
        saved.s.ChckCartoon.Checked = cartoon;
        key.apply(saved.s, value);
        const std::string path = dir.Path("choice.Tvl");
        SaveCalcFile(saved.s, path);
        LoadCalcFile(loaded.form.State(), path);
        // Assumes that a value on offer is never empty or all blanks: there would be no position
        // to find, and substr would throw.
        const std::string kept = value.substr(value.find_first_not_of(' '));
        EXPECT_EQ(key.read(loaded.s), kept) << key.key << "=" << value;
      }
    }
    form.UserClicked(s.ChckCartoon);  // the list of movie types follows the box
  }
}

}  // namespace
}  // namespace tarvelo::test
