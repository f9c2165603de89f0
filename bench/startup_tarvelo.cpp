// Start-up benchmark, Tarvelo side: from process start to the main window painted the first time.

#include <QApplication>

#include "FirstPaint.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  tarvelo::gui::MainWindow window;
  const tarvelo::bench::FirstPaint end(window);
  window.show();
  return QApplication::exec();
}
