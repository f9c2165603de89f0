// The main window's frame and menu: its area with the page control and its empty pages, the
// buttons below it and the status bar, built from their rows (PageBuilder.h), and the menus.

#include <QAction>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <string_view>

#include "core/Calculate.h"
#include "core/Layout.h"
#include "gui/Announcer.h"
#include "gui/MainWindow.h"
#include "gui/PageBuilder.h"

namespace tarvelo::gui {

// The pages' controls are left to the page builder, which the window makes once the frame is
// bound: until then only the frame's controls are there to look up.
void MainWindow::BuildFrame() {
  const layout::ControlRow& form = layout::Row("Form1");
  auto* area = new QWidget(this);
  area->setObjectName("Form1.Client");
  area->setFixedSize(form.w, form.h);
  // The area in a view that scrolls where the screen is smaller than the window (a large text
  // size): no frame and no scroll bars where it fits, so that nothing else changes.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("Form1.Scroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidget(area);
  scroll_->setFixedSize(area->size());
  setCentralWidget(scroll_);
  controls_.Add(form.name, area);
  BuildRows(-1, controls_, *form_);
  pages_ = &controls_.As<QTabWidget>(form_->State().Pages.Name);
  announcer_ = new Announcer(area);  // what a screen reader is told unasked
}

void MainWindow::BuildMenu() {
  struct Item {
    const char* menu;
    const char* name;
    const char* caption;
    void (TForm1::*handler)();
  };
  const Item items[] = {
      {"File1", "Open1", "&Open", &TForm1::Open1Click},
      {"File1", "OpenOld1", "Open Old", &TForm1::OpenOld1Click},
      {"File1", "SaveAs1", "Save &As", &TForm1::SaveAs1Click},
      {"File1", "N1", "-", nullptr},
      {"File1", "Exit1", "E&xit", &TForm1::Exit1Click},
      {"Help1", "MovieTypes1", "&Movie Types", &TForm1::MovieInfoClick},
      {"Help1", "About1", "&About", &TForm1::About1Click},
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  // Beside the menus of old, one of the window's own tools.
  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->setObjectName("Tools1");
  QAction* fit = tools->addAction("&Fit to Disc...", QKeySequence(Qt::CTRL | Qt::Key_F), this,
                                  &MainWindow::FitToDisc);
  fit->setObjectName("FitToDisc1");
  QAction* accuracy =
      tools->addAction("&Accuracy of Finished Files...", this, &MainWindow::ShowAccuracyView);
  accuracy->setObjectName("Accuracy1");
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  for (const Item& item : items) {
    QMenu* menu = std::string_view(item.menu) == "File1" ? file : help;
    QAction* action = item.handler ? menu->addAction(item.caption) : menu->addSeparator();
    action->setObjectName(item.name);
    if (item.handler)
      connect(action, &QAction::triggered, this,
              [this, handler = item.handler] { form_->RunEvent(handler); });
  }
  // The movie types' help by a key, from anywhere; and the About view with the keys in its
  // text, so that the arrows read it.
  findChild<QAction*>("MovieTypes1")->setShortcut(QKeySequence(Qt::Key_F1));
  connect(findChild<QAction*>("About1"), &QAction::triggered, this, [this] {
    if (auto* about = Control("RichEdit1"); about && about->isVisible())
      about->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace tarvelo::gui
