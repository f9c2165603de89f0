// The rules that keep the main window's controls consistent with one another.

#include <gtest/gtest.h>

#include "RecordingOps.h"
#include "TableCase.h"

namespace tarvelo::test {
namespace {

using tarvelo::test::PrintTo;  // the tables' cases print by their names

// Each test gets a form that has already gone through FormCreate in an empty folder of its own,
// acts on it through UserTyped, UserClicked, RunEvent or a plain assignment to a member, and then
// reads the state. What the handlers ask of the window lands in ops.log, so an empty log shows
// that nothing was asked. Tests share no form, but the steps within one test build on each other.
class BehaviourTest : public testing::Test, public FormFixture {
 protected:
  // The flags of the nine controls that follow the codec, read in one go so that a single
  // comparison covers them. A control added here needs the count in All raised too, as vectors of
  // different lengths never compare equal.
  std::vector<bool> CodecDependentEnabled() const {
    return {s.CmbBxVariable.Enabled(),   s.CmbPerformance.Enabled(),     s.CmBxMinQuant.Enabled(),
            s.CmBxMaxQuant.Enabled(),    s.CmBxMinReact.Enabled(),       s.CmBxMaxReact.Enabled(),
            s.CmBxRateControl.Enabled(), s.CmBxMaxKeyInterval.Enabled(), s.EdtCLI.Enabled()};
  }
  static std::vector<bool> All(bool value) { return std::vector<bool>(9, value); }
  // In the order Stereo, Mono, Dolby, so {false, true, false} means that only Mono is ticked.
  std::vector<bool> Channels() const {
    return {s.Stereo.Checked(), s.Mono.Checked(), s.Dolby.Checked()};
  }
};

// ---- Start-up -------------------------------------------------------------------------------

TEST_F(BehaviourTest, StartUpWithdrawsAboutAndEnablesTheAdvancedOptions) {
  EXPECT_EQ(OfferedSheets(), oracle::Offered(false, &oracle::Page::sheet));
  EXPECT_EQ(s.Pages.ActivePageIndex(), 0);
  EXPECT_EQ(CodecDependentEnabled(), All(true));
  EXPECT_EQ(s.ProbableTotal.Text(), "");
  EXPECT_EQ(ops.log, std::vector<std::string>{});
}

// ---- The codec boxes ------------------------------------------------------------------------

TEST_F(BehaviourTest, ProCodecIsCopiedAcrossAndEnablesTheNine) {
  // The nine are enabled after start-up, so the old codec is chosen first; otherwise enabling them
  // later would show no change.
  form.UserTyped(s.CBoxCodec, "DivX MPEG-4");
  EXPECT_EQ(CodecDependentEnabled(), All(false));
  // The text matches no full codec name yet, so neither the other codec box nor the flags may
  // move.
  form.UserTyped(s.CBoxCodec, "DivX MPEG-5.0");  // still being typed
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-4");
  EXPECT_EQ(CodecDependentEnabled(), All(false));
  form.UserTyped(s.CBoxCodec, "DivX MPEG-5.01 Pro");
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-5.01 Pro");
  EXPECT_EQ(CodecDependentEnabled(), All(true));
  // The copy works in the other direction too, from the Video tab's box back to the first one.
  form.UserTyped(s.CBoxCodecV, "DivX MPEG-5.02 Pro");
  EXPECT_EQ(s.CBoxCodec.Text(), "DivX MPEG-5.02 Pro");
}

TEST_F(BehaviourTest, Mpeg4SetsOnePassWithoutTheModeSwitch) {
  // The quantizer box has to be on the screen first: the test is about the codec reaction writing
  // "1-Pass" while leaving that box where it is.
  form.UserTyped(s.CmbBxVariable, "1-Pass Quality-based");
  ASSERT_TRUE(s.CmbQuantizerRate.Visible());
  form.UserTyped(s.CBoxCodecV, "DivX MPEG-4");
  EXPECT_EQ(s.CBoxCodec.Text(), "DivX MPEG-4");
  EXPECT_EQ(s.CmbBxVariable.Text(), "1-Pass");
  EXPECT_FALSE(s.CmbBxVariable.Enabled());
  // Typing "1-Pass" by hand would bring the rate box back, as the test of the mode switch shows;
  // the text set by the codec reaction does not.
  EXPECT_TRUE(s.CmbQuantizerRate.Visible());
  EXPECT_FALSE(s.EdtVidRate.Visible());
  EXPECT_EQ(s.LabVidRate.Caption(), "Quantizer");
}

// ---- The channel boxes ----------------------------------------------------------------------

TEST_F(BehaviourTest, ChannelBoxesExcludeOneAnother) {
  form.UserClicked(s.Dolby);
  EXPECT_EQ(Channels(), (std::vector<bool>{false, false, true}));
  form.UserClicked(s.Mono);
  EXPECT_EQ(Channels(), (std::vector<bool>{false, true, false}));
  form.UserClicked(s.Stereo);
  EXPECT_EQ(Channels(), (std::vector<bool>{true, false, false}));
  form.UserClicked(s.Stereo);  // unchecking the checked one leaves none
  EXPECT_EQ(Channels(), (std::vector<bool>{false, false, false}));
}

// ---- Common sound settings ------------------------------------------------------------------

struct PresetCase {
  // Counted from 1, so row 10 is lists::CommonSound[9].
  int row;
  // Pointers to members let the table name a box before a form exists; the test applies them to
  // its own state with s.*p.sampleRate.
  TRadioButton TCalcState::*sampleRate;
  TCheckBox TCalcState::*channel;
  const char* soundRate;
  std::string Name() const { return "Row" + std::to_string(row); }
};

class CommonSoundTest : public testing::TestWithParam<PresetCase>, public FormFixture {};

TEST_P(CommonSoundTest, SetsSampleRateChannelAndSoundRate) {
  const PresetCase& p = GetParam();
  // Start from the opposite of the preset, so that each change is seen.
  s.Rad110.Checked = true;
  // No row of the table uses Rad110 or Dolby, so a preset that failed to set its boxes would be
  // noticed in every case.
  s.Dolby.Checked = true;
  // The box starts out on the text of row 7, so it is emptied to make typing that row a change as
  // well.
  s.CmbBxComSound.Text = "";
  form.UserTyped(s.CmbBxComSound, lists::CommonSound[p.row - 1]);
  // Compares addresses: the button the case names must be checked and the other three clear.
  for (TRadioButton* rate : {&s.Rad448, &s.Rad441, &s.Rad220, &s.Rad110})
    EXPECT_EQ(rate->Checked(), rate == &(s.*p.sampleRate)) << rate->Name;
  for (TCheckBox* box : {&s.Stereo, &s.Mono, &s.Dolby})
    EXPECT_EQ(box->Checked(), box == &(s.*p.channel)) << box->Name;
  EXPECT_EQ(s.SoundRate.Text(), p.soundRate);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CommonSoundTest,
    testing::Values(PresetCase{1, &TCalcState::Rad448, &TCalcState::Stereo, "320"},
                    PresetCase{2, &TCalcState::Rad441, &TCalcState::Stereo, "320"},
                    PresetCase{3, &TCalcState::Rad441, &TCalcState::Stereo, "256"},
                    PresetCase{4, &TCalcState::Rad441, &TCalcState::Stereo, "224"},
                    PresetCase{5, &TCalcState::Rad441, &TCalcState::Stereo, "192"},
                    PresetCase{6, &TCalcState::Rad441, &TCalcState::Stereo, "160"},
                    PresetCase{7, &TCalcState::Rad441, &TCalcState::Stereo, "128"},
                    PresetCase{8, &TCalcState::Rad441, &TCalcState::Stereo, "112"},
                    PresetCase{9, &TCalcState::Rad441, &TCalcState::Stereo, "96"},
                    PresetCase{10, &TCalcState::Rad220, &TCalcState::Stereo, "64"},
                    PresetCase{11, &TCalcState::Rad220, &TCalcState::Mono, "32"}),
    ByCaseName);

TEST_F(BehaviourTest, ATextOneBlankOffAPresetChangesNothing) {
  // With only the typed text left out, a change in any other member of the state would fail the
  // test, not just one in the sound boxes.
  const StateSnapshot before = Snapshot({"CmbBxComSound.Text"});  // the typed text itself
  form.UserTyped(s.CmbBxComSound, "96 kBit/s, 44,100 Hz, Stereo       12KB/s");
  EXPECT_EQ(ChangesSince(before), Changes{});
}

// ---- The mode switch ------------------------------------------------------------------------

TEST_F(BehaviourTest, ModeSwitchSwapsTheRateAndQuantizerBoxes) {
  form.UserTyped(s.CmbBxVariable, "1-Pass Quality-based");
  EXPECT_TRUE(s.CmbQuantizerRate.Visible());
  EXPECT_EQ(s.CmbQuantizerRate.Left(), 24);
  EXPECT_FALSE(s.EdtVidRate.Visible());
  EXPECT_EQ(s.LabVidRate.Caption(), "Quantizer");
  form.UserTyped(s.CmbBxVariable, "2-Pass First Pass");  // changes nothing on the screen
  EXPECT_TRUE(s.CmbQuantizerRate.Visible());
  form.UserTyped(s.CmbBxVariable, "1-Pass");
  EXPECT_FALSE(s.CmbQuantizerRate.Visible());
  EXPECT_TRUE(s.EdtVidRate.Visible());
  // The switch writes the caption without a colon, while the form starts with "Video Rate:"; the
  // two texts tell whether the switch has run.
  EXPECT_EQ(s.LabVidRate.Caption(), "Video Rate");
}

// ---- Cartoons -------------------------------------------------------------------------------

TEST_F(BehaviourTest, CartoonBoxSwapsTheListAndReplacesTheType) {
  s.CmBxMovieType.Text = "Low action, Low movement";
  form.UserClicked(s.ChckCartoon);
  EXPECT_EQ(s.CmBxMovieType.Text(), "High detailed 3D animation");
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::CartoonTypes);
  // Another cartoon type than the one the reaction puts in, so that the text found after clearing
  // the box must come from the second reaction.
  s.CmBxMovieType.Text = "Med movement 2D animation";
  s.ChckCartoon.Checked = false;  // by code, as loading a file does
  EXPECT_EQ(s.CmBxMovieType.Text(), "High action, Lots of color");
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::MovieTypes);
}

// ---- Default --------------------------------------------------------------------------------

TEST_F(BehaviourTest, DefaultRestoresSevenOptionsAndNothingElse) {
  // The old codec disables the nine controls, which lets the test see that Default does not enable
  // them again.
  form.UserTyped(s.CBoxCodec, "DivX MPEG-4");
  // Eight boxes get a text that is no default. Seven must lose it, and CmbPerformance must still
  // hold "x" afterwards. This also wipes the "1-Pass" that the codec put in, so the one found
  // later is the work of Default.
  for (TComboBox* box :
       {&s.CmbBxVariable, &s.CmBxMinQuant, &s.CmBxMaxQuant, &s.CmBxMinReact, &s.CmBxMaxReact,
        &s.CmBxRateControl, &s.CmBxMaxKeyInterval, &s.CmbPerformance})
    box->Text = "x";
  s.EdtCLI.Text = "old line";
  form.RunEvent(&TForm1::BtnDefaultClick);
  EXPECT_EQ(s.CmbBxVariable.Text(), "1-Pass");
  EXPECT_EQ(s.CmBxMinQuant.Text(), "2");
  EXPECT_EQ(s.CmBxMaxQuant.Text(), "12");
  EXPECT_EQ(s.CmBxMinReact.Text(), "10");
  EXPECT_EQ(s.CmBxMaxReact.Text(), "2000");
  EXPECT_EQ(s.CmBxRateControl.Text(), "20");
  EXPECT_EQ(s.CmBxMaxKeyInterval.Text(), "300");
  EXPECT_EQ(s.CmbPerformance.Text(), "x");
  EXPECT_EQ(CodecDependentEnabled(), All(false));
  EXPECT_EQ(s.EdtCLI.Text(), "old line");
}

// ---- The About view -------------------------------------------------------------------------

TEST_F(BehaviourTest, AboutAndBackSwitchTheViews) {
  form.RunEvent(&TForm1::About1Click);
  EXPECT_EQ(OfferedSheets(), oracle::Offered(true, &oracle::Page::sheet));
  // The About sheet is the fourth tab, so its index is 3 counted from 0.
  EXPECT_EQ(s.Pages.ActivePageIndex(), 3);
  EXPECT_FALSE(s.BtnCalculate.Visible());
  EXPECT_TRUE(s.BtnOk.Visible());
  EXPECT_EQ(s.BtnOk.Left(), 408);
  form.RunEvent(&TForm1::About1Click);  // again: nothing changes
  EXPECT_EQ(s.Pages.ActivePageIndex(), 3);

  form.RunEvent(&TForm1::BtnOkClick);
  EXPECT_EQ(OfferedSheets(), oracle::Offered(false, &oracle::Page::sheet));
  EXPECT_TRUE(s.BtnCalculate.Visible());
  EXPECT_FALSE(s.BtnOk.Visible());
  EXPECT_EQ(s.BtnOk.Left(), 408);
  const int page = s.Pages.ActivePageIndex();
  // Any of the three working tabs will do; the test does not fix which one becomes active.
  EXPECT_TRUE(page >= 0 && page <= 2) << page;
  EXPECT_EQ(ops.log, std::vector<std::string>{}) << "no page-change reaction ran";
}

// ---- Keys, menu, movie info -----------------------------------------------------------------

TEST_F(BehaviourTest, EnterRunsCalculateAndOtherKeysDoNothing) {
  FillExample();
  // This handler takes the key as an argument, so it is wrapped in a lambda instead of being
  // passed as a member pointer. The example is filled in beforehand, so an empty total after 'A'
  // means that no calculation ran.
  form.RunEvent([&] { form.EdtVidRateKeyDown('A'); });
  EXPECT_EQ(s.ProbableTotal.Text(), "");
  form.RunEvent([&] { form.EdtVidRateKeyDown(kEnterKey); });
  EXPECT_EQ(s.ProbableTotal.Text(), "1114 Mb");
}

TEST_F(BehaviourTest, ExitClosesAndMovieInfoOpens) {
  form.RunEvent(&TForm1::MovieInfoClick);
  form.RunEvent(&TForm1::Exit1Click);
  // The log keeps the order of the calls, so this checks the sequence as well as the two requests.
  EXPECT_EQ(ops.log, (std::vector<std::string>{"info", "close"}));
}

}  // namespace
}  // namespace tarvelo::test
