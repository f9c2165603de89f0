// Tarvelo: start-up. The program takes no arguments.

#include <QApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/Calculate.h"
#include "gui/CloseOnSignal.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

namespace {

// What the toolkit says while it starts; shown only if the start succeeds.
QStringList startMessages;

// Without a display the toolkit would abort with several lines of its own; say it in one.
void RefuseWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    startMessages << message;
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    std::fputs("tarvelo: no display to show the window on (DISPLAY is not set)\n", stderr);
  else
    std::fprintf(stderr, "tarvelo: cannot open a window on the display %s\n",
                 display.isEmpty() ? "given by WAYLAND_DISPLAY" : display.constData());
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char* argv[]) {
  // A file size limit makes a save fail with a message, instead of ending the program in the
  // middle of writing Config.ini.
  std::signal(SIGXFSZ, SIG_IGN);
  const QtMessageHandler previous = qInstallMessageHandler(RefuseWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  for (const QString& message : startMessages) std::fprintf(stderr, "%s\n", qPrintable(message));
  QApplication::setApplicationName("Tarvelo");
  QApplication::setDesktopFileName("org.tarvelo.Tarvelo");
  tarvelo::gui::ApplyLook(app);

  tarvelo::gui::MainWindow window;
  const tarvelo::gui::CloseOnSignal closeOnSignal([&window] { window.CloseUnattended(); });
  window.show();
  return QApplication::exec();
}
