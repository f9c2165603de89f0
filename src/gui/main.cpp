// Tarvelo: start-up.
//
//   tarvelo [QT-OPTIONS] [FILE]
//
// Started with a FILE (as a file manager starts it for a .Tvl file), the window opens it as
// File, Open does, after Config.ini has been loaded. Without one it starts as it always has.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTimer>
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

// Whether the toolkit has its platform plugin for Wayland (Debian's qt6-wayland).
bool HasWaylandPlugin() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !platforms.entryList({"libqwayland*"}, QDir::Files).isEmpty();
}

// Without a display the toolkit would abort with several lines of its own; say it in one, with
// the display that was tried and what would help.
void RefuseWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    startMessages << message;
    return;
  }
  const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty())
    std::fprintf(stderr, "tarvelo: cannot open a window with the platform '%s' (QT_QPA_PLATFORM)\n",
                 platform.constData());
  else if (display.isEmpty() && wayland.isEmpty())
    std::fputs(
        "tarvelo: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
        "is set)\n",
        stderr);
  else if (display.isEmpty() && !HasWaylandPlugin())
    std::fprintf(stderr,
                 "tarvelo: cannot open a window on the Wayland display '%s': the toolkit's "
                 "Wayland platform is not installed (Debian: qt6-wayland); or set DISPLAY for "
                 "an X11 display\n",
                 wayland.constData());
  else if (display.isEmpty())
    std::fprintf(stderr, "tarvelo: cannot open a window on the Wayland display '%s'\n",
                 wayland.constData());
  else
    std::fprintf(stderr, "tarvelo: cannot open a window on the X11 display '%s'\n",
                 display.constData());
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

  // What the toolkit left of the arguments: at most one FILE, after "--" whatever it starts
  // with.
  QStringList files = QApplication::arguments().mid(1);
  if (!files.isEmpty() && files.front() == "--")
    files.removeFirst();
  else if (!files.isEmpty() && files.front().startsWith('-') && files.front() != "-") {
    std::fprintf(stderr, "tarvelo: unknown option '%s'\nusage: tarvelo [FILE]\n",
                 qPrintable(files.front()));
    return 2;
  }
  if (files.size() > 1) {
    std::fputs("tarvelo: one FILE at a time\nusage: tarvelo [FILE]\n", stderr);
    return 2;
  }

  tarvelo::gui::MainWindow window;
  const tarvelo::gui::CloseOnSignal closeOnSignal([&window] { window.CloseUnattended(); });
  window.show();
  if (!files.isEmpty()) {
    const std::string name = QFile::encodeName(files.front()).toStdString();  // the system's bytes
    QTimer::singleShot(0, &window, [&window, name] { window.OpenFromCommandLine(name); });
  }
  return QApplication::exec();
}
