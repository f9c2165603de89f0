// Start-up benchmark, Tarvelo side: from process start to the main window painted the first time.

#include <QApplication>

#include "FirstPaint.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  tarvelo::gui::MainWindow window;
  tarvelo::bench::FirstPaint end(window);  // it marks the paint it has seen
  window.show();
  return QApplication::exec();
}
