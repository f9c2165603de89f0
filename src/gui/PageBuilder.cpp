#include "gui/PageBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string_view>

#include "core/Calculate.h"
#include "gui/Icons.h"
#include "gui/ListCombo.h"
#include "gui/Look.h"
#include "gui/RadioGroup.h"
#include "gui/StateBinding.h"
#include "gui/TextFit.h"

namespace tarvelo::gui {

namespace {

using layout::ControlRow;
using layout::Kind;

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

// A click on a box itself, not on a control or label inside it.
class BoxClick : public QObject {
 public:
  BoxClick(QWidget& box, std::function<void()> click) : QObject(&box), click_(std::move(click)) {
    box.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* box = static_cast<QWidget*>(watched);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton || box->childAt(at)) return false;
    if (type == QEvent::MouseButtonRelease && box->rect().contains(at)) click_();
    return true;
  }

 private:
  std::function<void()> click_;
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

QString JoinLines(const std::vector<const char*>& lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromLatin1(line);
  return list.join('\n');
}

// The letter after a single ampersand of a caption, in lower case; 0 for none.
QChar AccessLetter(const char* caption) {
  const QString text = QString::fromLatin1(caption);
  for (qsizetype i = text.indexOf('&'); i >= 0 && i + 1 < text.size(); i = text.indexOf('&', i + 2))
    if (text[i + 1] != '&') return text[i + 1].toLower();
  return {};
}

// Whether a tab of the page control has that access letter: the page control owns it then, and
// a button with the same letter only shows it underlined.
bool TabsHaveLetter(QChar letter) {
  for (const ControlRow& row : layout::MainWindowLayout())
    if (row.kind == Kind::TabSheet && AccessLetter(row.text) == letter) return true;
  return false;
}

// A new widget of the row's kind; the caller names it and puts it in its place. A tab sheet
// joins its page control at once.
QWidget* NewControl(const ControlRow& row, QWidget* parent) {
  const QString caption = QString::fromLatin1(row.text);
  switch (row.kind) {
    case Kind::Form: break;  // the window makes its own area
    case Kind::PageControl: return new QTabWidget(parent);
    case Kind::TabSheet: {
      auto* sheet = new QWidget;
      static_cast<QTabWidget*>(parent)->addTab(sheet, caption);
      return sheet;
    }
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
    case Kind::BitBtn: {
      auto* button = new QPushButton(caption, parent);
      if (row.kind == Kind::BitBtn) button->setIcon(CheckMarkIcon());
      if (const QChar letter = AccessLetter(row.text); !letter.isNull() && TabsHaveLetter(letter))
        button->setShortcut(QKeySequence());
      return button;
    }
    case Kind::Image: {
      auto* image = new QLabel(parent);
      image->setPixmap(PageIcon(layout::PageOf(row.name)));
      return image;
    }
    case Kind::StatusBar: {
      // A status bar, so that a screen reader's "read the status bar" finds the panels. They
      // keep their own places; the bar lays out nothing and has no size grip.
      auto* bar = new QStatusBar(parent);
      bar->setSizeGripEnabled(false);
      return bar;
    }
    case Kind::Panel: {
      auto* panel = new QLabel(caption, parent);
      panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      panel->setIndent(2);
      return panel;
    }
  }
  qFatal("the layout's %s is of no kind the window builds", row.name);
}

// A radio button drawn over a radio group's frame: the frame, which is its group for screen
// readers; nullptr for one that stands in no frame.
const ControlRow* FrameAround(const ControlRow& radio) {
  if (radio.kind != Kind::Radio) return nullptr;
  for (const ControlRow& row : layout::MainWindowLayout())
    if (row.kind == Kind::RadioFrame && std::string_view(row.parent) == radio.parent &&
        QRect(row.x, row.y, row.w, row.h).contains(QRect(radio.x, radio.y, radio.w, radio.h)))
      return &row;
  return nullptr;
}

// What a screen reader is told beyond the layout's captions and spoken names: the name of a
// combo box that no label names (in a label that is never shown: on this platform a combo box's
// own name is its text), what the navy colour means, and that the result boxes are results.
void TellReaders(const ControlRow& row, QWidget& w) {
  if (row.Has(layout::kReaderLabel)) {
    auto* label = new QLabel(QString::fromLatin1(row.spoken), w.parentWidget());
    label->setObjectName(QString::fromLatin1(row.name) + ".Spoken");
    label->setBuddy(&w);
    label->setProperty(kReaderOnly, true);
    label->hide();
  }
  if (row.Has(layout::kNavy))
    w.setAccessibleDescription("Shown in navy: no effect on the calculation, or an incorrect one");
  if (row.Has(layout::kResult)) w.setAccessibleDescription("A result of Calculate");
}

// The rest of the row: the text of a memo or rich-edit box, its flags, its click.
void Finish(const ControlRow& row, QWidget& w, TForm1& form) {
  auto* text = qobject_cast<QPlainTextEdit*>(&w);
  if (text && row.lines) text->setPlainText(JoinLines(row.lines()));
  if (row.Has(layout::kReadOnly)) {
    if (auto* edit = qobject_cast<QLineEdit*>(&w)) edit->setReadOnly(true);
    if (text) text->setReadOnly(true);
  }
  if (row.kind == Kind::Memo) {  // the notice: as much as it shows
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else if (row.kind == Kind::RichEdit) {  // the About text: read, selected and scrolled
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  if (row.Has(layout::kDisabled)) w.setEnabled(false);
  if (row.Has(layout::kHidden)) w.hide();
  if (row.Has(layout::kFileDrop)) w.installEventFilter(new FinishedFileDrop(&w));
  if (!row.onClick) return;
  const auto click = [&form, handler = row.onClick] { form.RunEvent(handler); };
  // The window takes a button's click: a screen reader hears that the button controls it.
  if (auto* button = qobject_cast<QPushButton*>(&w))
    QObject::connect(button, &QPushButton::clicked, w.window(), click);
  else if (auto* edit = dynamic_cast<ClickableLineEdit*>(&w))
    edit->onClick = click;
  else
    new BoxClick(w, click);
}

// Whether a control built on a page that is being shown comes on show with it: as the state
// says for the controls it shows and hides, as its row says for the others.
bool ShownOnBuild(const ControlRow& row, const TCalcState& s) {
  if (const TComboBox* box = s.Named<TComboBox>(row.name)) return box->Visible();
  if (const TButton* button = s.Named<TButton>(row.name)) return button->Visible();
  return !row.Has(layout::kHidden);
}

// Whether the row is built with the page (-1: the frame): the tab sheets come with their page
// control, in the frame.
bool OnPage(const ControlRow& row, int page) {
  return row.kind == Kind::TabSheet ? page < 0 : layout::PageOf(row.name) == page;
}

}  // namespace

std::vector<BuiltRow> BuildRows(int page, ControlMap& controls, TForm1& form) {
  std::vector<BuiltRow> built;
  for (const ControlRow& row : layout::MainWindowLayout()) {
    if (row.kind == Kind::Form || !OnPage(row, page)) continue;
    // A radio button in a frame is the frame's child, at the same place on the page.
    const ControlRow* frame = FrameAround(row);
    QWidget* w = NewControl(row, controls.Get(frame ? frame->name : row.parent));
    w->setObjectName(row.name);
    controls.Add(row.name, w);
    if (row.spoken) w->setAccessibleName(QString::fromLatin1(row.spoken));
    if (frame) {
      w->setGeometry(row.x - frame->x, row.y - frame->y, row.w, row.h);
      w->installEventFilter(new NoFrameHint(w));
    } else if (row.kind != Kind::TabSheet) {  // the page control places its pages
      w->setGeometry(row.x, row.y, row.w, row.h);
    }
    if (row.kind == Kind::Label) w->adjustSize();  // a label grows with its caption
    if (row.hint) w->setToolTip(QString::fromLatin1(row.hint));
    TellReaders(row, *w);
    Finish(row, *w, form);
    built.push_back({&row, w});
  }
  for (const ControlRow& row : layout::MainWindowLayout())
    if (row.buddy && OnPage(row, page))
      controls.As<QLabel>(row.name).setBuddy(&controls.As<QWidget>(row.buddy));
  return built;
}

PageBuilder::PageBuilder(QTabWidget& pageControl, ControlMap& controls, StateBinding& binding,
                         TForm1& form)
    : pageControl_(pageControl), controls_(controls), binding_(binding), form_(form) {
  for (const ControlRow& row : layout::MainWindowLayout())
    if (row.kind == Kind::TabSheet) {
      QWidget& sheet = controls_.As<QWidget>(row.name);
      sheets_.at(static_cast<std::size_t>(layout::PageOf(row.name))) = &sheet;
      sheet.installEventFilter(this);  // its first show builds it
    }
}

QWidget* PageBuilder::Need(const std::string& name) {
  if (QWidget* built = controls_.Get(name)) return built;
  if (!layout::Find(name)) return nullptr;
  if (const int page = layout::PageOf(name); page >= 0) Build(page);
  return controls_.Get(name);
}

void PageBuilder::Build(int page) {
  if (IsBuilt(page)) return;
  built_.at(static_cast<std::size_t>(page)) = true;
  QWidget& sheet = *sheets_.at(static_cast<std::size_t>(page));
  const std::vector<BuiltRow> built = BuildRows(page, controls_, form_);
  ColourTexts();
  FormRadioGroups(sheet);
  SetFocusOrder();
  binding_.BindPage(page);
  // Built while its page is being shown: what the page would have shown with it, it shows now,
  // before the page is painted.
  if (sheet.isVisible())
    for (const auto& [row, control] : built)
      if (control->parentWidget() == &sheet && ShownOnBuild(*row, form_.State())) control->show();
}

void PageBuilder::BuildRestWhenIdle() {
  const auto next = std::find(built_.begin(), built_.end(), false);
  if (next == built_.end()) return;
  Build(int(next - built_.begin()));
  QTimer::singleShot(0, this, &PageBuilder::BuildRestWhenIdle);
}

bool PageBuilder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)  // a page coming to the front
    if (const auto it = std::find(sheets_.begin(), sheets_.end(), watched); it != sheets_.end())
      Build(int(it - sheets_.begin()));
  return false;
}

void PageBuilder::ColourTexts() {
  const QPalette desktop = QApplication::palette();
  auto colour = [&](const char* name, QPalette::ColorRole role, const QColor& wanted,
                    QPalette::ColorRole background) {
    QWidget* w = IfBuilt(name);
    if (!w) return;
    QPalette palette = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(
          group, role,
          Readable(wanted, desktop.color(group, role), {desktop.color(group, background)}));
    w->setPalette(palette);
  };
  for (const ControlRow& row : layout::MainWindowLayout()) {
    if (row.Has(layout::kNavy)) colour(row.name, QPalette::Text, QColor(0, 0, 128), QPalette::Base);
    if (row.Has(layout::kBlack))
      colour(row.name, QPalette::WindowText, Qt::black, QPalette::Window);
  }
}

// The keyboard focus order: the page control and the controls of its pages, then the buttons
// below it, each container's children in their own order. Set again as each page is built.
void PageBuilder::SetFocusOrder() {
  const std::span<const ControlRow> layout = layout::MainWindowLayout();
  std::vector<QWidget*> chain;
  std::function<void(std::string_view)> visit = [&](std::string_view parent) {
    std::vector<const ControlRow*> children;
    for (const ControlRow& row : layout)
      if (row.parent && parent == row.parent && row.focus >= 0 && IfBuilt(row.name))
        children.push_back(&row);
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->focus < b->focus; });
    for (const ControlRow* row : children) {
      if (row->kind == Kind::GroupBox) {
        visit(row->name);
      } else if (row->kind == Kind::PageControl) {  // then its pages, in the order of the tabs
        chain.push_back(IfBuilt(row->name));
        for (const ControlRow& sheet : layout)
          if (sheet.kind == Kind::TabSheet && std::string_view(sheet.parent) == row->name)
            visit(sheet.name);
      } else if (row->kind != Kind::RadioFrame) {
        chain.push_back(IfBuilt(row->name));
      }
    }
  };
  for (const ControlRow& row : layout)
    if (row.kind == Kind::Form) visit(row.name);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace tarvelo::gui
