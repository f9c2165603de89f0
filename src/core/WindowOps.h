#pragma once
// What the handlers need of a real window. The Qt program implements it with dialogs and the
// clipboard, the tests with a recorder, the command-line front end with standard error.

#include <optional>
#include <string>

namespace tarvelo {

class WindowOps {
 public:
  virtual ~WindowOps() = default;

  // A modal message box with one OK button and no icon, titled with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The modal error box; the text already carries its full stop.
  virtual void ShowError(const std::string& text) = 0;
  // Gives the input focus to the named control. Called only when the control can take it.
  virtual void Focus(const char* control) = 0;
  // Selects the whole text of the named edit box and copies it to the clipboard as plain text.
  virtual void SelectAllAndCopy(const char* control) = 0;
  // The open and save dialogs: the full name chosen, or nothing when the user cancelled.
  virtual std::optional<std::string> AskOpenFileName() = 0;
  virtual std::optional<std::string> AskSaveFileName() = 0;
  // Shows the movie info window without blocking, in front.
  virtual void ShowInfoWindow() = 0;
  // Closes the main window, as its close box does.
  virtual void CloseMainWindow() = 0;
  // The Calculate command has written its results: a screen reader is told them.
  virtual void ResultsShown() = 0;
};

// A window that is not there: nothing is shown, every dialog is cancelled. Front ends and tools
// that run the handlers without a screen take it and override what they need.
class NoWindowOps : public WindowOps {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  void Focus(const char*) override {}
  void SelectAllAndCopy(const char*) override {}
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  void ShowInfoWindow() override {}
  void CloseMainWindow() override {}
  void ResultsShown() override {}
};

}  // namespace tarvelo
