// Tarvelo: start-up. The program takes no arguments.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Calculate.h"
#include "Look.h"
#include "MainWindow.h"

namespace {

// Without a display the toolkit would abort with a trace of its own; say it in one line.
void RefuseWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tarvelo: cannot open a window: no display is available (%s)\n",
                 qPrintable(message.section('\n', 0, 0)));
    std::_Exit(EXIT_FAILURE);
  }
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char* argv[]) {
  const QtMessageHandler previous = qInstallMessageHandler(RefuseWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName("Tarvelo");
  QApplication::setDesktopFileName("tarvelo");
  tarvelo::gui::ApplyLook(app);

  tarvelo::gui::MainWindow window;
  window.show();
  return QApplication::exec();
}
