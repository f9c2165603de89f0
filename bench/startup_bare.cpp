// Start-up benchmark, the peer: a bare Qt program that shows a window with as many widgets of
// the same kinds as Tarvelo's main window (the census window), and ends at its first paint.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "FirstPaint.h"
#include "gui/Look.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  QMainWindow window;
  window.menuBar()->addMenu("&File")->addAction("E&xit");
  auto* area = new QWidget;
  window.setCentralWidget(area);
  auto* tabs = new QTabWidget(area);
  QWidget* pages[4];
  for (auto& page : pages) tabs->addTab(page = new QWidget, "Page");
  // The main window's counts: 25 group boxes, 28 labels and 16 images, 9 edit boxes,
  // 18 combo boxes, 4 check boxes, 10 radio buttons, 2 text boxes, 3 buttons, 3 panels.
  for (int i = 0; i < 25; ++i) new QGroupBox("Box", pages[i % 4]);
  for (int i = 0; i < 47; ++i) new QLabel("Label", pages[i % 4]);
  for (int i = 0; i < 9; ++i) new QLineEdit(pages[0]);
  for (int i = 0; i < 18; ++i) {
    auto* combo = new QComboBox(pages[i % 3]);
    combo->setEditable(true);
    combo->addItems({"1", "2", "3"});
  }
  for (int i = 0; i < 4; ++i) new QCheckBox("Check", pages[1]);
  for (int i = 0; i < 10; ++i) new QRadioButton("Radio", pages[2]);
  for (int i = 0; i < 2; ++i) new QPlainTextEdit("Text", pages[3]);
  for (int i = 0; i < 3; ++i) new QPushButton("Button", area);
  area->setFixedSize(494, 380);
  tarvelo::bench::FirstPaint end(window);  // it marks the paint it has seen
  window.show();
  return QApplication::exec();
}
