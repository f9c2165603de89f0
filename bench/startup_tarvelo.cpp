// Start-up benchmark, Tarvelo side: from process start to the main window shown, then exit.

#include <QApplication>
#include <QTimer>

#include "gui/Look.h"
#include "gui/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  tarvelo::gui::MainWindow window;
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);  // after the first paint has been queued
  return QApplication::exec();
}
