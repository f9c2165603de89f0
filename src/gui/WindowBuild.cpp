// Building the main window from its layout tables: the frame at once, each page when it is
// first needed.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Calculate.h"
#include "gui/Announcer.h"
#include "gui/Icons.h"
#include "gui/Layout.h"
#include "gui/ListCombo.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"
#include "gui/RadioGroup.h"
#include "gui/StateBinding.h"
#include "gui/TextFit.h"

namespace tarvelo::gui {

namespace {

// An edit box that tells when it has been clicked, after its own handling of the click.
class ClickableLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onClick)
      onClick();
  }
};

// A finished movie file dropped on the Actual File Size box gives its size, in bytes, as if the
// user had typed it; any other drop (a text) is the box's own.
class FinishedFileDrop : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->hasUrls() ? drop->mimeData()->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return false;
    const QFileInfo file(urls.front().toLocalFile());
    if (!file.isFile()) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
      static_cast<QLineEdit*>(watched)->setText(QString::number(file.size()) + " B");
    return true;
  }
};

QString JoinLines(const std::vector<const char*>& lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromLatin1(line);
  return list.join('\n');
}

// A new widget of the row's kind; the caller names it and puts it in its place.
QWidget* NewControl(const ControlRow& row, QWidget* parent) {
  const QString caption = QString::fromLatin1(row.caption);
  switch (row.kind) {
    case Kind::TabSheet: return new QWidget;  // the page control takes it with its tab
    case Kind::GroupBox:
    case Kind::RadioFrame: return new QGroupBox(caption, parent);
    case Kind::Label: return new QLabel(caption, parent);
    case Kind::Edit: return new ClickableLineEdit(parent);
    case Kind::Combo: return new ListCombo(parent);
    case Kind::CheckBox: return new QCheckBox(caption, parent);
    case Kind::Radio: return new GroupedRadioButton(caption, parent);
    case Kind::Memo:
    case Kind::RichEdit: return new QPlainTextEdit(parent);
    case Kind::Button:
    case Kind::BitBtn: return new QPushButton(caption, parent);
    case Kind::Image: {
      auto* image = new QLabel(parent);
      image->setPixmap(CornerIcon(row.picture));
      return image;
    }
  }
  return nullptr;
}

// A radio button drawn over a radio group's frame: the frame, which is its group for screen
// readers; nullptr for one that stands in no frame.
const ControlRow* FrameAround(const ControlRow& radio) {
  if (radio.kind != Kind::Radio) return nullptr;
  for (const ControlRow& row : MainWindowLayout())
    if (row.kind == Kind::RadioFrame && std::string_view(row.parent) == radio.parent &&
        QRect(row.x, row.y, row.w, row.h).contains(QRect(radio.x, radio.y, radio.w, radio.h)))
      return &row;
  return nullptr;
}

bool HasLabel(const ControlRow& control) {
  return std::any_of(
      MainWindowLayout().begin(), MainWindowLayout().end(),
      [&](const ControlRow& r) { return r.buddy && std::string_view(r.buddy) == control.name; });
}

// A radio button inside a frame with a hint of its own, but without one itself, shows none: the
// frame's hint is for the frame outside its buttons.
class NoFrameHint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::ToolTip && static_cast<QWidget*>(watched)->toolTip().isEmpty();
  }
};

// What a screen reader is told beyond the layout's captions: a combo box without a caption of
// its own is labelled by its spoken name (a label that is never shown: on this platform a combo
// box's own name is its text), the boxes drawn in navy say what the colour means, and the
// result boxes that they are results.
void TellReaders(const ControlRow& row, QWidget& w) {
  if (row.kind == Kind::Combo && row.spoken && !HasLabel(row)) {
    auto* label = new QLabel(QString::fromLatin1(row.spoken), w.parentWidget());
    label->setObjectName(QString::fromLatin1(row.name) + ".Spoken");
    label->setBuddy(&w);
    label->setProperty(kReaderOnly, true);
    label->hide();
  }
  const auto& navy = NavyControls();
  if (std::any_of(navy.begin(), navy.end(),
                  [&](const char* n) { return std::string_view(n) == row.name; }))
    w.setAccessibleDescription("Shown in navy: no effect on the calculation, or an incorrect one");
  for (const char* result : {"Edit3", "Edit5", "Edit6", "Edit9", "Edit10", "Edit11", "EdtCdSize"})
    if (std::string_view(result) == row.name) w.setAccessibleDescription("A result of Calculate");
}

// Builds the rows of one page (-1: the window's own area), in the layout's order; the new
// controls.
std::vector<QWidget*> BuildRows(int page, ControlMap& controls) {
  std::vector<QWidget*> built;
  for (const ControlRow& row : MainWindowLayout()) {
    if (row.kind == Kind::TabSheet || PageOf(row) != page) continue;
    // A radio button in a frame is the frame's child, at the same place on the page.
    const ControlRow* frame = FrameAround(row);
    QWidget* w = NewControl(row, controls.Built(frame ? frame->name : row.parent));
    w->setObjectName(row.name);
    controls.Add(row.name, w);
    if (row.spoken) w->setAccessibleName(QString::fromLatin1(row.spoken));
    if (frame) {
      w->setGeometry(row.x - frame->x, row.y - frame->y, row.w, row.h);
      w->installEventFilter(new NoFrameHint(w));
    } else {
      w->setGeometry(row.x, row.y, row.w, row.h);
    }
    if (row.kind == Kind::Label) w->adjustSize();  // a label grows with its caption
    for (const HintRow& hint : MainWindowHints())
      if (std::string_view(hint.name) == row.name) w->setToolTip(QString::fromLatin1(hint.hint));
    TellReaders(row, *w);
    built.push_back(w);
  }
  for (const ControlRow& row : MainWindowLayout())
    if (row.buddy && PageOf(row) == page)
      controls.As<QLabel>(row.name).setBuddy(&controls.As<QWidget>(row.buddy));
  return built;
}

}  // namespace

// The window's area with the page control and its empty pages, the buttons below it, the
// status bar; the pages' controls are left to BuildPage.
void MainWindow::BuildFrame() {
  auto* area = new QWidget(this);
  area->setObjectName("Form1.Client");
  area->setFixedSize(494, 380);
  // The area in a view that scrolls where the screen is smaller than the window (a large text
  // size): no frame and no scroll bars where it fits, so that nothing else changes.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("Form1.Scroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidget(area);
  scroll_->setFixedSize(area->size());
  setCentralWidget(scroll_);
  controls_.Add("Form1", area);

  pages_ = new QTabWidget(area);
  pages_->setObjectName("PageControl1");
  pages_->setGeometry(0, 0, 481, 329);
  controls_.Add("PageControl1", pages_);
  for (const ControlRow& row : MainWindowLayout()) {
    if (row.kind == Kind::TabSheet) {
      QWidget* sheet = NewControl(row, pages_);
      sheet->setObjectName(row.name);
      controls_.Add(row.name, sheet);
      pages_->addTab(sheet, QString::fromLatin1(row.caption));
      sheet->installEventFilter(this);  // its first show builds it
      sheets_.push_back(sheet);
    } else if (PageOf(row) >= 0) {
      controls_.Defer(row.name, PageOf(row));
    }
  }
  built_.assign(sheets_.size(), false);
  controls_.SetBuilder([this](int page) { BuildPage(page); });

  BuildRows(-1, controls_);
  auto& ok = ControlAs<QPushButton>("BitBtn1");
  ok.setIcon(CheckMarkIcon());
  // The page control owns the letter C; the button only shows it underlined.
  ControlAs<QPushButton>("Button1").setShortcut(QKeySequence());
  connect(&ControlAs<QPushButton>("Button1"), &QPushButton::clicked, this,
          [this] { form_->RunEvent(&TForm1::Button1Click); });
  connect(&ok, &QPushButton::clicked, this, [this] { form_->RunEvent(&TForm1::BitBtn1Click); });
  connect(&ControlAs<QPushButton>("BtnDefault"), &QPushButton::clicked, this,
          [this] { form_->RunEvent(&TForm1::BtnDefaultClick); });
  BuildStatusBar(area);
}

void MainWindow::BuildPage(int page) {
  if (built_.at(page)) return;
  built_[page] = true;
  QWidget& sheet = *sheets_[page];
  sheet.removeEventFilter(this);
  for (QWidget* control : BuildRows(page, controls_)) FinishControl(*control);
  ColourTexts();
  FormRadioGroups(sheet);
  SetFocusOrder();
  binding_->BindBuilt();
  // Built while its page is being shown: what the page would have shown with it, it shows now,
  // before the page is painted.
  if (sheet.isVisible())
    for (QWidget* child : sheet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

// The details of a page's controls that the tables do not carry.
void MainWindow::FinishControl(QWidget& control) {
  const std::string name = control.objectName().toStdString();
  if (name == "GroupBox2") {
    control.hide();  // the uncorrected sizes are written but never shown
  } else if (name == "Edit3" || name == "Edit5" || name == "Edit6") {
    static_cast<QLineEdit&>(control).setReadOnly(true);
  } else if (name == "EdtCLI") {
    static_cast<ClickableLineEdit&>(control).onClick = [this] { form_->UserClickedOptionLine(); };
  } else if (name == "Memo1") {
    auto& notice = static_cast<QPlainTextEdit&>(control);
    notice.setPlainText(JoinLines(NoticeLines()));
    notice.setReadOnly(true);
    notice.setEnabled(false);
    notice.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else if (name == "RichEdit1") {
    auto& about = static_cast<QPlainTextEdit&>(control);
    about.setPlainText(JoinLines(AboutLines()));
    about.setReadOnly(true);
    about.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    about.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  } else if (name == "EdtActSize") {
    control.installEventFilter(new FinishedFileDrop(&control));
  } else if (name == "GroupBox7") {
    control.installEventFilter(this);  // a click on the box itself
  }
}

// Builds the pages not built yet, one at each turn of the event loop, so that keys and clicks
// are never kept waiting for more than one page.
void MainWindow::BuildPagesWhenIdle() {
  const auto next = std::find(built_.begin(), built_.end(), false);
  if (next == built_.end()) return;
  BuildPage(int(next - built_.begin()));
  QTimer::singleShot(0, this, &MainWindow::BuildPagesWhenIdle);
}

// The layout's coloured texts: navy in eight combo boxes, which the About text explains, and
// black in Cartoon. Each keeps its colour where it reads on the palette in use and otherwise
// takes the least change toward the palette's own text colour that does, so that a dark desktop
// gets readable texts; again whenever the palette changes, and for each page when it is built.
void MainWindow::ColourTexts() {
  const QPalette desktop = QApplication::palette();
  auto colour = [&](const char* name, QPalette::ColorRole role, const QColor& wanted,
                    QPalette::ColorRole background) {
    QWidget* w = controls_.Built(name);
    if (!w) return;
    QPalette palette = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(
          group, role,
          Readable(wanted, desktop.color(group, role), {desktop.color(group, background)}));
    w->setPalette(palette);
  };
  for (const char* name : NavyControls())
    colour(name, QPalette::Text, QColor(0, 0, 128), QPalette::Base);
  colour("ChckCartoon", QPalette::WindowText, Qt::black, QPalette::Window);
}

// Three panels of 165 pixels docked to the bottom edge, in a status bar, so that a screen
// reader's "read the status bar" finds them. The panels keep their own places; the bar lays
// out nothing and has no size grip.
void MainWindow::BuildStatusBar(QWidget* area) {
  auto* bar = new QStatusBar(area);
  bar->setSizeGripEnabled(false);
  bar->setObjectName("StatusBar1");
  announcer_ = new Announcer(area);
  bar->setGeometry(0, 361, 494, 19);
  controls_.Add("StatusBar1", bar);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString("StatusBar1.Panel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(i * 165, 1, i < 2 ? 163 : 494 - 2 * 165, 18);
    panel->setIndent(2);
    controls_.Add(panel->objectName().toStdString(), panel);
  }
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
      {"Help1", "MovieTypes1", "&Movie Types", &TForm1::GroupBox7Click},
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

// The keyboard focus order: the page control and the controls of its pages, then the buttons
// below it, each container's children in their own order. Set again as each page is built.
void MainWindow::SetFocusOrder() {
  const auto& layout = MainWindowLayout();
  std::vector<QWidget*> chain;
  std::function<void(std::string_view)> visit = [&](std::string_view parent) {
    std::vector<const ControlRow*> children;
    for (const ControlRow& row : layout)
      if (parent == row.parent && row.focus >= 0 && controls_.Built(row.name))
        children.push_back(&row);
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->focus < b->focus; });
    for (const ControlRow* row : children) {
      if (row->kind == Kind::GroupBox)
        visit(row->name);
      else if (row->kind != Kind::RadioFrame)
        chain.push_back(controls_.Built(row->name));
    }
  };
  chain.push_back(pages_);
  for (const ControlRow& row : layout)
    if (row.kind == Kind::TabSheet) visit(row.name);
  visit("Form1");
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace tarvelo::gui
