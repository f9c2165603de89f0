#pragma once
// A request to end the program from outside (SIGTERM, SIGINT, SIGHUP, or the desktop session
// ending) closes the main window as the user's close would: open boxes and dialogs are closed
// first, then the window, which writes Config.ini. The signal handlers only note the signal;
// the close runs in the event loop, after the event in hand (a save included) has finished.

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace tarvelo::gui {

class CloseOnSignal : public QObject {
 public:
  explicit CloseOnSignal(QWidget& window);
  ~CloseOnSignal() override;
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  void CloseWindow();

  QWidget& window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarvelo::gui
