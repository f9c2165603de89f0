#include "gui/CloseOnSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tarvelo::gui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the handlers to the event loop: one byte per signal; and the flag that stands
// in for it when there was no descriptor left for a pipe.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void NoteSignal(int) {
  const int saved = errno;
  signalled = 1;
  const char byte = 1;
  if (pipeEnds[1] >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);  // full: one will do
  }
  errno = saved;
}

}  // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> closeWindow)
    : closeWindow_(std::move(closeWindow)) {
  signalled = 0;
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0) {
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      char bytes[64];
      while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
      }
      signalled = 0;
      CloseWindow();
    });
  } else {  // no descriptor left: the flag alone
    pipeEnds[0] = pipeEnds[1] = -1;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
      if (!signalled) return;
      signalled = 0;
      CloseWindow();
    });
    poll->start(100);
  }
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { CloseWindow(); });
#endif
}

CloseOnSignal::~CloseOnSignal() {
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  for (int& end : pipeEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

// A box or dialog that is open runs an event loop of its own, inside the handler that opened
// it: it is closed first, and the window's close is queued, so that it runs once that handler
// has finished.
void CloseOnSignal::CloseWindow() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->close()) break;
  }
  QMetaObject::invokeMethod(this, closeWindow_, Qt::QueuedConnection);
}

}  // namespace tarvelo::gui
