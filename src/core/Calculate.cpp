#include "core/Calculate.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "core/CalcFileKeys.h"
#include "core/CalcFiles.h"
#include "core/Choices.h"
#include "core/Codecs.h"
#include "core/EncoderLine.h"
#include "core/Estimate.h"
#include "core/Layout.h"
#include "storage/CodePage.h"
#include "storage/Failure.h"
#include "storage/FileIo.h"

namespace tarvelo {

TForm1::TForm1(WindowOps& ops) : ops_(ops) {
  TCalcState& s = state_;
  s.CBoxCodec.OnChange = [this] { CBoxCodecChange(); };
  s.CBoxCodecV.OnChange = [this] { CBoxCodecVChange(); };
  s.EdtVidRate.OnChange = [this] { EdtVidRateChange(); };
  s.SoundRate.OnChange = [this] { SoundRateChange(); };
  s.EdtTime.OnChange = [this] { EdtTimeChange(); };
  s.CmbBxComSound.OnChange = [this] { CmbBxComSoundChange(); };
  s.CmbBxVariable.OnChange = [this] { CmbBxVariableChange(); };
  s.Stereo.OnClick = [this] { StereoClick(); };
  s.Mono.OnClick = [this] { MonoClick(); };
  s.Dolby.OnClick = [this] { DolbyClick(); };
  s.ChckCartoon.OnClick = [this] { ChckCartoonClick(); };
}

// ---- Events as the user raises them ---------------------------------------------------------

void TForm1::UserTyped(TComboBox& box, std::string text) {
  RunEvent([&] {
    box.Text = std::move(text);
    if (box.OnChange) box.OnChange();
  });
}

void TForm1::UserTyped(TEdit& box, std::string text) { box.Text = std::move(text); }

void TForm1::UserClicked(TCheckBox& box) {
  RunEvent([&] { box.Checked = !box.Checked(); });
}

void TForm1::UserChose(TRadioButton& button) { button.Checked = true; }

void TForm1::UserChosePage(int page) {
  RunEvent([&] {
    state_.Pages.ActivePageIndex = page;
    PagesChange();
  });
}

void TForm1::UserClickedOptionLine() {
  if (state_.EdtCLI.Enabled()) RunEvent(&TForm1::EdtCLIClick);
}

// ---- Start-up -------------------------------------------------------------------------------

// StartDir and the name joined by one separator; a root folder already ends in one.
std::string TForm1::ConfigPath() const {
  std::string path = startDir_;
  if (path.empty() || path.back() != '/') path += '/';
  path += "Config.ini";
  return path;
}

TForm1::~TForm1() {
  if (startDirHandle_ >= 0) ::close(startDirHandle_);
}

// Config.ini reached through the start folder's handle, by the system's name for an open
// descriptor, so that a rename of the folder does not lose it and nobody can put another
// folder in its place; without that name, by its path.
std::string TForm1::HeldConfigPath() const {
  if (startDirHandle_ >= 0) {
    const std::string folder = "/proc/self/fd/" + std::to_string(startDirHandle_);
    if (::access(folder.c_str(), F_OK) == 0) return folder + "/Config.ini";
  }
  return ConfigPath();
}

// No calculation runs at start-up: the results stay empty until the first Calculate.
void TForm1::FormCreate() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // A current directory removed under us leaves the relative one.
  startDir_ = error ? std::filesystem::path(".").string() : current.string();
  if (startDirHandle_ >= 0) ::close(startDirHandle_);
  startDirHandle_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  try {
    LoadCalcFile(state_, HeldConfigPath());
  } catch (const InOutError&) {
    // An unreadable Config.ini counts as absent; it stays, and the close reports that it
    // cannot be written.
  } catch (const FileTooLarge&) {
    // So does one too large to read.
  }
  FinishCreate();
}

namespace {

// Offers every page but About and withdraws About, or the other way round, in the order of the
// pages.
void OfferPages(TCalcState& s, bool about) {
  for (int page = 0; page < TCalcState::kPageCount; ++page)
    s.Sheet(page).TabVisible = (page == TCalcState::kAboutPage) == about;
}

}  // namespace

void TForm1::FinishCreate() {
  OfferPages(state_, false);
  SyncCodecBoxes(state_, CodecLead::CalculateTab);
  BuildCommandLine(state_);
}

// Writes the whole state as it stands, valid or not. A failed write shows its error box through
// the dispatcher, and the window closes all the same: nobody is kept in a window that cannot
// close.
void TForm1::FormClose() {
  try {
    SaveCalcFile(state_, HeldConfigPath());
  } catch (const WriteError& e) {
    throw WriteError(ConfigPath(), e.Reason());  // the name the user knows
  }
}

// ---- The Calculate command and the page-change reaction -------------------------------------

void TForm1::Estimate() {
  state_.figures_ = EstimateFigures(state_);
  ShowStatusPanels(state_, state_.figures_);
  ShowResultBoxes(state_, state_.figures_);
  ops_.ResultsShown();
}

// Runs the input checks. On the first that fails: brings the control's page to the front,
// shows its message, and gives the control the focus when it can take it.
bool TForm1::InputsPass() {
  const std::optional<InputProblem> problem = CheckInputs(state_);
  if (!problem) return true;
  state_.Pages.ActivePageIndex = problem->page;
  ops_.ShowMessage(problem->message);
  if (problem->canFocus) ops_.Focus(problem->control);
  return false;
}

void TForm1::BtnCalculateClick() {
  BuildCommandLine(state_);
  state_.Pages.ActivePageIndex = 0;
  if (!InputsPass()) return;
  Estimate();
}

// Unlike the Calculate command it leaves the user's page in front, and rebuilds the option
// line only when the check passes.
void TForm1::PagesChange() {
  if (!InputsPass()) return;
  BuildCommandLine(state_);
  Estimate();
}

// ---- The option line ------------------------------------------------------------------------

void TForm1::EdtVidRateChange() { BuildCommandLine(state_); }
void TForm1::SoundRateChange() { BuildCommandLine(state_); }
void TForm1::EdtTimeChange() { BuildCommandLine(state_); }

void TForm1::EdtCLIClick() {
  ops_.Focus(state_.EdtCLI.Name);
  ops_.SelectAllAndCopy(state_.EdtCLI.Name);
}

// Enter presses Calculate; Shift, Ctrl and Alt are not looked at.
void TForm1::EdtVidRateKeyDown(int key) {
  if (key == kEnterKey) BtnCalculateClick();
}

// ---- The codec boxes ------------------------------------------------------------------------

void TForm1::CBoxCodecChange() { SyncCodecBoxes(state_, CodecLead::CalculateTab); }
void TForm1::CBoxCodecVChange() { SyncCodecBoxes(state_, CodecLead::VideoTab); }

// ---- The channel boxes: at most one is ticked -----------------------------------------------

void TForm1::StereoClick() {
  if (!state_.Stereo.Checked()) return;
  state_.Mono.Checked = false;
  state_.Dolby.Checked = false;
}

void TForm1::MonoClick() {
  if (!state_.Mono.Checked()) return;
  state_.Stereo.Checked = false;
  state_.Dolby.Checked = false;
}

void TForm1::DolbyClick() {
  if (!state_.Dolby.Checked()) return;
  state_.Stereo.Checked = false;
  state_.Mono.Checked = false;
}

// ---- Common sound settings ------------------------------------------------------------------

void TForm1::CmbBxComSoundChange() {
  TCalcState& s = state_;
  const choices::SoundPreset* preset =
      choices::Find(choices::SoundPresets(), s.CmbBxComSound.Text());
  if (!preset) return;
  ChooseSampleRate(s, preset->sampleRate);
  // Each change of a channel box fires its click reaction, which ends in the same state.
  switch (preset->channels) {
    case choices::ChannelWrites::DolbyFirst:
      s.Dolby.Checked = false;
      s.Stereo.Checked = true;
      s.Mono.Checked = false;
      break;
    case choices::ChannelWrites::StereoFirst:
      s.Stereo.Checked = true;
      s.Dolby.Checked = false;
      s.Mono.Checked = false;
      break;
    case choices::ChannelWrites::MonoOnly:
      s.Stereo.Checked = false;
      s.Dolby.Checked = false;
      s.Mono.Checked = true;
      break;
  }
  s.SoundRate.Text = preset->soundRate;
}

// ---- Encoder mode, cartoons, defaults -------------------------------------------------------

// Shows the quantizer box in place of the rate box, or back, as the mode's row says. Other
// modes change nothing.
void TForm1::CmbBxVariableChange() {
  TCalcState& s = state_;
  const choices::Mode* mode = choices::Find(choices::Modes(), s.CmbBxVariable.Text());
  if (!mode || !mode->showsRateBox) return;
  const bool quantizer = mode->rate == choices::RateBox::Quantizer;
  s.CmbQuantizerRate.Visible = quantizer;
  s.CmbQuantizerRate.Left = layout::Row(s.EdtVidRate.Name).x;  // in the rate box's place
  s.EdtVidRate.Visible = !quantizer;
  // "Video Rate" without the colon of the caption at start, on purpose.
  s.LabVidRate.Caption = quantizer ? "Quantizer" : "Video Rate";
}

// The text is set before the list is replaced; the type chosen before is always replaced.
void TForm1::ChckCartoonClick() {
  TCalcState& s = state_;
  if (s.ChckCartoon.Checked()) {
    s.CmBxMovieType.Text = choices::kDetailed3D;
    s.CmBxMovieType.Items = lists::CartoonTypes;
  } else {
    s.CmBxMovieType.Text = choices::kHighAction;
    s.CmBxMovieType.Items = lists::MovieTypes;
  }
}

// Seven of the advanced options, in this order, get their texts at creation back, also while
// they are disabled. The performance setting keeps its text and the option line is not rebuilt.
void TForm1::BtnDefaultClick() {
  TCalcState& s = state_;
  for (TComboBox* box : {&s.CmbBxVariable, &s.CmBxMinQuant, &s.CmBxMaxQuant, &s.CmBxMinReact,
                         &s.CmBxMaxReact, &s.CmBxRateControl, &s.CmBxMaxKeyInterval})
    box->Text = layout::Row(box->Name).text;
}

void TForm1::MovieInfoClick() { ops_.ShowInfoWindow(); }

// ---- The File menu --------------------------------------------------------------------------

namespace {

// Open and Open Old share one flow and one dialog. A failure in the load or in the Calculate
// command stops the command before LabInfo changes; a name that names no file still shows.
void OpenWith(TForm1& form, void (*load)(TCalcState&, const std::string&),
              const std::string& name) {
  if (IsExistingFile(name)) {
    load(form.State(), name);
    form.BtnCalculateClick();
  }
  form.State().LabInfo.Caption = SystemTextToCp1252(ExtractFileName(name));
}

void OpenWith(TForm1& form, void (*load)(TCalcState&, const std::string&)) {
  const std::optional<std::string> name = form.Ops().AskOpenFileName();
  if (name) OpenWith(form, load, *name);
}

}  // namespace

void TForm1::Open1Click() { OpenWith(*this, &LoadCalcFile); }
void TForm1::OpenFile(const std::string& name) { OpenWith(*this, &LoadCalcFile, name); }
void TForm1::OpenOld1Click() { OpenWith(*this, &LoadOldCalcFile); }

// No file becomes the current one, and LabInfo stays.
void TForm1::SaveAs1Click() {
  const std::optional<std::string> name = ops_.AskSaveFileName();
  if (name) SaveCalcFile(state_, *name);
}

// ---- The About view -------------------------------------------------------------------------

void TForm1::About1Click() {
  TCalcState& s = state_;
  OfferPages(s, true);
  s.BtnCalculate.Visible = false;
  s.BtnOk.Visible = true;
  s.BtnOk.Left = s.BtnCalculate.Left();  // in the place of BtnCalculate
}

// Which of the three pages comes to the front follows from the page control's own rule.
void TForm1::BtnOkClick() {
  TCalcState& s = state_;
  OfferPages(s, false);
  s.BtnCalculate.Visible = true;
  s.BtnOk.Visible = false;
}

void TForm1::Exit1Click() { ops_.CloseMainWindow(); }

}  // namespace tarvelo
