// Start-up benchmark, the floor: an empty Qt window of the main window's size, with the same
// look, that ends at its first paint.

#include <QApplication>
#include <QMainWindow>

#include "FirstPaint.h"
#include "gui/Look.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  QMainWindow window;
  auto* area = new QWidget;
  window.setCentralWidget(area);
  area->setFixedSize(494, 380);
  tarvelo::bench::FirstPaint end(window);  // it marks the paint it has seen
  window.show();
  return QApplication::exec();
}
