// The encoder option line and the moments it is rebuilt.

#include <gtest/gtest.h>

#include <functional>

#include "RecordingOps.h"
#include "TableCase.h"
#include "core/Codecs.h"
#include "core/EncoderLine.h"

namespace tarvelo::test {
namespace {

using tarvelo::test::PrintTo;  // the tables' cases print by their names

// The first half fixes the exact text of the option line: each table case changes some option
// boxes, and CommandLineFor must return the expected string character for character. The second
// half puts a marker text in EdtCLI, drives the form through typing, page changes and events, and
// looks whether the marker was replaced. It ends with clicks on the line itself, judged by the
// order of the logged window operations.
struct LineCase {
  const char* name;
  std::function<void(TCalcState&)> setup;  // on top of the advanced options at creation
  const char* line;
};

class CommandLineTest : public testing::TestWithParam<LineCase>, public FormFixture {};

// The rate is set before the case's setup runs, so a case can still replace it, as EmptyRate does.
TEST_P(CommandLineTest, JoinsTheOptionsVerbatim) {
  s.EdtVidRate.Text = "1500";
  GetParam().setup(s);
  EXPECT_EQ(CommandLineFor(s), GetParam().line);
}

// In the default line, 12 and 2 are the maximum and minimum quantizer, 2000 and 10 the maximum and
// minimum reaction, and 20 the rate control. An empty rate keeps its place between two blanks, so
// "-b1" and "-key" stand two blanks apart.
const LineCase kLines[] = {
    {"Defaults", [](TCalcState&) {}, "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"},
    {"EmptyRate", [](TCalcState& s) { s.EdtVidRate.Text = ""; },
     "-b1  -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"},
    {"QualityBasedKeepsTheRate",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "1-Pass Quality-based";
       s.CmbPerformance.Text = "Fastest";
       // The 9 must not show up: the expected line has no place for this box, and the mode only
       // turns -b1 into -b1q.
       s.CmbQuantizerRate.Text = "9";
     },
     "-b1q 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 1"},
    {"SecondPassMedium",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "2-Pass Second Pass";
       s.CmbPerformance.Text = "Medium";
     },
     "-b22 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 3"},
    {"FirstPassFast",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "2-Pass First Pass";
       s.CmbPerformance.Text = "Fast";
     },
     "-b21 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 2"},
    {"SlowFlag", [](TCalcState& s) { s.CmbPerformance.Text = "Slow"; },
     "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 4"},
    {"UnknownModeLeavesALeadingBlank", [](TCalcState& s) { s.CmbBxVariable.Text = "1-pass"; },
     " 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"},
    {"UnknownPerformanceLeavesATrailingBlank",
     [](TCalcState& s) { s.CmbPerformance.Text = "slowest"; },
     "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 "},
    {"OrderOfTheFiveNumbers",
     [](TCalcState& s) {
       // Distinct letters reveal the order, which is not the order of these assignments: each
       // maximum comes before its minimum, giving b,a,d,c,e. The blank in "k k" shows that a text
       // goes in unquoted.
       s.CmBxMinQuant.Text = "a";
       s.CmBxMaxQuant.Text = "b";
       s.CmBxMinReact.Text = "c";
       s.CmBxMaxReact.Text = "d";
       s.CmBxRateControl.Text = "e";
       s.CmBxMaxKeyInterval.Text = "k k";
     },
     "-b1 1500 -key k k -dr b,a,d,c,e -sc 50 -pq 5"},
    {"EmptyBoxes",
     [](TCalcState& s) {
       s.CmBxMinQuant.Text = "";
       s.CmBxRateControl.Text = "";
     },
     "-b1 1500 -key 300 -dr 12,,2000,10, -sc 50 -pq 5"},
};

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, testing::ValuesIn(kLines), ByCaseName);

// ---- When the line is built -----------------------------------------------------------------

class RebuildTest : public testing::Test, public FormFixture {
 protected:
  // A text that the builder cannot produce, so any rebuild shows as a difference.
  static constexpr const char* kStale = "stale";
  void SetUp() override {
    // The example comes first, so that whatever filling the boxes does to the line is overwritten
    // by the marker.
    FillExample();
    s.EdtCLI.Text = kStale;
  }
  bool Rebuilt() const { return s.EdtCLI.Text() != kStale; }
};

TEST_F(RebuildTest, StartUpBuildsTheLine) {
  RecordingOps ops2;
  TForm1 fresh(ops2);
  EXPECT_EQ(fresh.State().EdtCLI.Text(), "");
  // The line is empty after construction and gets its text only in the creation step. No rate is
  // set yet, hence the two blanks after -b1.
  CreateIn(fresh, startFolder.Path());
  EXPECT_EQ(fresh.State().EdtCLI.Text(), "-b1  -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5");
}

TEST_F(RebuildTest, TypingInARateOrTimeBoxRebuilds) {
  for (TComboBox* box : {&s.EdtVidRate, &s.SoundRate, &s.EdtTime}) {
    // The marker goes back in for each box; otherwise the first rebuild would make the later boxes
    // pass unproved.
    s.EdtCLI.Text = kStale;
    form.UserTyped(*box, box->Text() + "0");
    EXPECT_TRUE(Rebuilt()) << box->Name;
  }
  EXPECT_EQ(ops.log, std::vector<std::string>{});
}

// Only typing counts as a change here: assigning Text, or running a handler that assigns it,
// leaves the marker in place.
TEST_F(RebuildTest, TextsSetByCodeDoNotRebuild) {
  s.EdtVidRate.Text = "900";
  s.CmbBxComSound.Text = lists::CommonSound[0];
  form.CmbBxComSoundChange();  // writes SoundRate.Text
  form.BtnDefaultClick();
  s.CBoxCodec.Text = "DivX MPEG-4";
  SyncCodecBoxes(s, CodecLead::CalculateTab);
  EXPECT_FALSE(Rebuilt());
}

TEST_F(RebuildTest, AdvancedOptionsDoNotRebuildUntilCalculate) {
  for (TComboBox* box :
       {&s.CmbBxVariable, &s.CmbPerformance, &s.CmBxMinQuant, &s.CmBxMaxQuant, &s.CmBxMinReact,
        &s.CmBxMaxReact, &s.CmBxRateControl, &s.CmBxMaxKeyInterval})
    form.UserTyped(*box, box == &s.CmbBxVariable ? "1-Pass" : "Fastest");
  EXPECT_FALSE(Rebuilt());
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(s.EdtCLI.Text(),
            "-b1 1500 -key Fastest -dr Fastest,Fastest,Fastest,Fastest,Fastest -sc 50 -pq 1");
}

// An empty time fails the check of the inputs, yet the line is new, so the rebuild does not depend
// on that check.
TEST_F(RebuildTest, CalculateRebuildsEvenWhenTheCheckFails) {
  s.EdtTime.Text = "";
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_TRUE(Rebuilt());
}

// The first page change must leave the marker, because the second one is judged against it without
// a reset.
TEST_F(RebuildTest, PageChangeRebuildsOnlyWhenTheCheckPasses) {
  s.EdtTime.Text = "";
  form.UserChosePage(1);
  EXPECT_FALSE(Rebuilt());
  s.EdtTime.Text = "90";
  form.UserChosePage(1);
  EXPECT_TRUE(Rebuilt());
}

// ---- Copying the line -----------------------------------------------------------------------

TEST_F(RebuildTest, AClickFocusesSelectsAndCopies) {
  form.UserClickedOptionLine();
  EXPECT_EQ(ops.log, (std::vector<std::string>{"focus: EdtCLI", "copy: EdtCLI"}));
}

// Typing this codec disables the line, which blocks the click, so neither focus nor copy is
// logged. Calculate still writes the full text into the disabled box.
TEST_F(RebuildTest, ADisabledLineTakesNoClick) {
  form.UserTyped(s.CBoxCodec, "DivX MPEG-4");
  EXPECT_FALSE(s.EdtCLI.Enabled());
  form.UserClickedOptionLine();
  EXPECT_EQ(ops.log, std::vector<std::string>{});
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(s.EdtCLI.Text(), "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5");
}

}  // namespace
}  // namespace tarvelo::test
