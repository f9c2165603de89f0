// Tarvelo: start-up.
//
//   tarvelo [QT-OPTIONS] [FILE]
//   tarvelo --help | --version
//
// Started with a FILE (as a file manager starts it for a .Tvl file), the window opens it as
// File, Open does, after Config.ini has been loaded. Without one it starts as it always has.
// --help and --version answer on standard output before the toolkit starts, so they need no
// display.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Calculate.h"
#include "core/Version.h"
#include "gui/CloseOnSignal.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"
#include "gui/TextSize.h"

namespace {

constexpr std::string_view kUsage = R"(Usage: tarvelo [FILE]

Opens the Tarvelo window, which estimates the size of a DivX movie that is to
fit a CD. FILE is a calculation file (.Tvl) that the window opens once it has
started, as File, Open does.

Options:
  -h, --help     this text
  --version      the version
  --             what follows is the FILE, even when it starts with "-"

Qt's options for every Qt program are accepted, such as -platform NAME,
-display DISPLAY and -style STYLE. The same calculation on the command line,
for scripts and batches: tarvelo-calc (see tarvelo-calc --help).
)";

// --help or --version among the options (before "--"): the text to answer with, or nothing.
std::optional<std::string> Answer(int argc, char* argv[]) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    help = help || arg == "--help" || arg == "-h";
    version = version || arg == "--version";
  }
  if (help) return std::string(kUsage);
  if (version) return std::string("tarvelo ") + tarvelo::kVersion + "\n";
  return std::nullopt;
}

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

// Where the desktop's text is clearly larger than the layout's, the program starts again at
// once with the toolkit's scale factor for it, so that the whole window grows; not where a scale
// factor is set already (by the person, or by this start).
void ScaleForTheDesktopsText(const std::vector<char*>& given) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const std::optional<double> scale = tarvelo::gui::DesktopTextScale(
      QApplication::font(), screen ? screen->logicalDotsPerInchY() : 96);
  if (!scale) return;
  qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
  ::execv("/proc/self/exe", given.data());  // on failure the window simply keeps its size
  qunsetenv("QT_SCALE_FACTOR");
}

}  // namespace

int main(int argc, char* argv[]) {
  // A file size limit makes a save fail with a message, instead of ending the program in the
  // middle of writing Config.ini.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const std::optional<std::string> answer = Answer(argc, argv)) {
    std::fputs(answer->c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return EXIT_SUCCESS;
    std::fputs("tarvelo: cannot write to standard output\n", stderr);
    return EXIT_FAILURE;
  }
  // The arguments as given: the toolkit takes its own out of argv.
  std::vector<char*> given(argv, argv + argc);
  given.push_back(nullptr);
  const QtMessageHandler previous = qInstallMessageHandler(RefuseWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  ScaleForTheDesktopsText(given);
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
  const int status = QApplication::exec();
  // Qt 6.4's Wayland platform now and then waits forever for its own event thread as the
  // application object is destroyed, a hidden process left behind. The window's close has
  // written Config.ini by now, so on Wayland the program ends here, without that teardown.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
