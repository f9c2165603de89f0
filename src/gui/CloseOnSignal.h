#pragma once
// A request to end the program from outside (SIGTERM, SIGINT, SIGHUP, or the desktop session
// ending) closes the main window as the user's close would: open boxes and dialogs are closed
// first, then the window, which writes Config.ini. The signal handlers only note the signal;
// the close runs in the event loop, after the event in hand (a save included) has finished.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tarvelo::gui {

class CloseOnSignal : public QObject {
 public:
  // closeWindow closes the main window without a person to answer it (MainWindow's
  // CloseUnattended). The signals reach the event loop through a pipe, or, where no descriptor
  // is left for one, through a flag that a timer looks at ten times a second.
  explicit CloseOnSignal(std::function<void()> closeWindow);
  ~CloseOnSignal() override;
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  void CloseWindow();

  std::function<void()> closeWindow_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarvelo::gui
