#pragma once
// Form1, the main window of Tarvelo.
//
// The window is a thin mirror of the core: TForm1 (Calculate.h) owns the calculator state and
// every rule; this class builds the controls from their rows in the layout (core/Layout.h),
// shows each state member the moment it is written (StateBinding) and forwards what the user
// types, picks, clicks or chooses to the state and its handler; the keyboard rules the toolkit
// does not keep by itself are in KeyboardRules. It also offers the handlers the window
// operations: message boxes, focus, the clipboard, the file dialogs, the movie info window and
// closing. Tests replace the modal parts through Seams, so that no test ever waits on a box.
//
// Before its first paint the window builds only what that paint shows: its frame (menu, tab
// row, buttons, status bar) and the page in front. The other pages are built later, by the
// page builder (PageBuilder.h, which also says when to look a control up through Need and when
// through IfBuilt). The movie info window is built when it is first shown.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/WindowOps.h"
#include "gui/ControlMap.h"

class QDialog;
class QScrollArea;
class QTabWidget;

namespace tarvelo {
class TForm1;
}

namespace tarvelo::gui {

class AccuracyView;
class Announcer;
class InfoWindow;
class KeyboardRules;
class PageBuilder;
class StateBinding;

class MainWindow : public QMainWindow, private WindowOps {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  TForm1& Form() { return *form_; }
  // By the control's name, its page built first if it was not (PageBuilder::Need); nullptr if
  // there is none.
  QWidget* Control(const std::string& name);
  // The control of that name and kind; any other is a fault of the program, which stops.
  template <class T>
  T& ControlAs(const std::string& name) {
    return CheckedAs<T>(Control(name), name);
  }
  InfoWindow* Info();  // built when first asked for

  // What replaces the modal parts in tests. "message" or "error" and the text as shown.
  struct Seams {
    std::function<void(const std::string& kind, const std::string& text)> message;
    std::function<std::optional<std::string>(bool save)> fileName;
  };
  void SetSeams(Seams seams) { seams_ = std::move(seams); }
  // What runs a dialog of the Tools menu in tests, in place of its exec(); returns its result.
  void SetDialogSeam(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

  // What a screen reader was told last without the focus moving (Announcer).
  QString Announced() const;

  // Closes the window for a request from outside (a signal, the session's end): as the user's
  // close, but nobody is there to answer a box, so what the close would show in one (a
  // Config.ini that cannot be written) goes to standard error and the close goes on.
  void CloseUnattended();

  // Opens a calculation file named on the command line, as File, Open does with the name its
  // dialog gives: loaded and calculated, or the same message.
  void OpenFromCommandLine(const std::string& name);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Writes a box's text to standard error, when the window closes unattended; whether it did.
  bool Unattended(const std::string& text) const;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildFrame();
  void BuildMenu();
  std::optional<std::string> AskFileName(bool save);
  // Tools, Fit to Disc: the dialog, and on OK the rate typed into the Video Rate box and Enter.
  void FitToDisc();
  // Tools, Accuracy of Finished Files: the view, built when first asked for, beside the window.
  void ShowAccuracyView();
  int RunModal(QDialog& dialog);

  // WindowOps
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void Focus(const char* control) override;
  void SelectAllAndCopy(const char* control) override;
  std::optional<std::string> AskOpenFileName() override;
  std::optional<std::string> AskSaveFileName() override;
  void ShowInfoWindow() override;
  void CloseMainWindow() override;
  void ResultsShown() override;

  std::unique_ptr<TForm1> form_;  // the calculator; its header is left to those who use it
  ControlMap controls_;
  QTabWidget* pages_ = nullptr;
  QScrollArea* scroll_ = nullptr;  // around the window's area, scrolling only on a small screen
  bool painted_ = false;
  std::unique_ptr<StateBinding> binding_;
  std::unique_ptr<PageBuilder> pageBuilder_;  // made after the binding
  std::unique_ptr<KeyboardRules> keys_;
  std::unique_ptr<InfoWindow> info_;
  Announcer* announcer_ = nullptr;    // what a screen reader says unasked
  AccuracyView* accuracy_ = nullptr;  // the window's child
  Seams seams_;
  std::function<int(QDialog&)> runDialog_;
  bool unattended_ = false;
  bool placed_ = false;  // on the screen, at the first show
  // A descriptor kept in reserve and given up when the window closes, so that Config.ini can be
  // written even when the program has used every descriptor it may have.
  int spareDescriptor_ = -1;
  QString lastOpenName_, lastSaveName_;
};

}  // namespace tarvelo::gui
