#pragma once
// TForm1: the main window's logic, without the window.
//
// TForm1 owns the calculator state (TCalcState) and has one method per handler, named as the
// window's events name them. What a handler needs of a real window (message boxes, focus, the
// clipboard, file dialogs, the movie info window, closing) goes through WindowOps, so that every
// rule runs and is tested headless. A front end forwards the user's actions through the User...
// methods and RunEvent; those are the one place where a failure is caught and shown in the
// error box. Reactions that code fires inside a handler run nested, at once, and a failure in
// them stops the whole event.

#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "core/CalcState.h"
#include "core/Version.h"
#include "core/WindowOps.h"
#include "storage/Failure.h"

namespace tarvelo {

// Key code of the Enter key, as the key-down handler receives it.
inline constexpr int kEnterKey = 13;

class TForm1 {
 public:
  explicit TForm1(WindowOps& ops);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  TCalcState& State() { return state_; }
  const TCalcState& State() const { return state_; }
  WindowOps& Ops() { return ops_; }

  // The current directory when the form was created: the folder of Config.ini for the whole
  // run, wherever the current directory goes afterwards. The folder is held open, so that
  // Config.ini still lands in it when it is renamed or moved while the window runs;
  // ConfigPath() is the name it had at start-up, for messages.
  const std::string& StartDir() const { return startDir_; }
  std::string ConfigPath() const;

  // ---- Events as the user raises them. Each runs as one event of its own. ------------------
  template <class Handler>
  void RunEvent(Handler&& handler);
  void RunEvent(void (TForm1::*handler)()) {
    RunEvent([this, handler] { (this->*handler)(); });
  }
  void UserTyped(TComboBox& box, std::string text);  // typing, or a pick from the list
  void UserTyped(TEdit& box, std::string text);
  void UserClicked(TCheckBox& box);
  void UserChose(TRadioButton& button);
  void UserChosePage(int page);  // a tab chosen by mouse, keyboard or access letter
  void UserClickedOptionLine();  // a click on EdtCLI; a disabled box takes none

  // ---- Handlers ------------------------------------------------------------------------------
  void FormCreate();  // takes StartDir and loads Config.ini from it, then FinishCreate()
  // The start-up steps that follow Config.ini: the three pages offered and About withdrawn,
  // the codec boxes aligned, the option line built. A front end that keeps no Config.ini (the
  // command-line calculator) runs them alone on the fresh form; StartDir then stays empty.
  void FinishCreate();
  void FormClose();          // writes Config.ini to StartDir
  void BtnCalculateClick();  // the Calculate command
  void PagesChange();        // the user's change of page
  void EdtVidRateChange();
  void SoundRateChange();
  void EdtTimeChange();
  void EdtVidRateKeyDown(int key);  // serves EdtVidRate, SoundRate and EdtTime
  void EdtCLIClick();
  void CBoxCodecChange();
  void CBoxCodecVChange();
  void StereoClick();
  void MonoClick();
  void DolbyClick();
  void CmbBxComSoundChange();
  void CmbBxVariableChange();
  void ChckCartoonClick();
  void BtnDefaultClick();
  void MovieInfoClick();
  void Open1Click();                       // File, Open: a calculation file
  void OpenFile(const std::string& name);  // what Open does with the name the dialog gave
  void OpenOld1Click();                    // File, Open Old: an old line-per-value file
  void SaveAs1Click();                     // File, Save As
  void About1Click();
  void BtnOkClick();
  void Exit1Click();

 private:
  bool InputsPass();                   // the input checks, with the first failure shown
  void Estimate();                     // both estimates, every result text and its figure
  std::string HeldConfigPath() const;  // Config.ini in the folder held open

  WindowOps& ops_;
  TCalcState state_;
  std::string startDir_;
  int startDirHandle_ = -1;  // the start folder, held open from start-up on
};

template <class Handler>
void TForm1::RunEvent(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const Failure& failure) {
    ops_.ShowError(ErrorBoxText(failure.what()));
  } catch (const std::bad_alloc&) {  // a memory limit stops the command, not the program
    ops_.ShowError(ErrorBoxText("Out of memory"));
  }
}

}  // namespace tarvelo
