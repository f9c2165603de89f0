#include "gui/MainWindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/Calculate.h"
#include "gui/Icons.h"
#include "gui/Info.h"
#include "gui/KeyboardRules.h"
#include "gui/Layout.h"
#include "gui/ListCombo.h"
#include "gui/Look.h"
#include "gui/OnScreen.h"
#include "gui/RadioGroup.h"
#include "gui/StateBinding.h"
#include "gui/Text.h"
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
    case Kind::Combo: {
      auto* combo = new ListCombo(parent);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);  // Enter adds nothing to the list
      combo->setCompleter(nullptr);                 // texts stay exactly as typed
      return combo;
    }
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

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), form_(std::make_unique<TForm1>(static_cast<WindowOps&>(*this))) {
  setObjectName("Form1");
  spareDescriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // The window keeps its state in Config.ini alone: what the toolkit's file dialogs would
  // remember in a settings file of their own (QtProject.conf) is written nowhere.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, "/dev/null");
  setWindowTitle(kAppTitle);
  setWindowIcon(AppIcon());
  BuildControls();
  BuildMenu();
  binding_ = std::make_unique<StateBinding>(*form_, *pages_, controls_);
  keys_ = std::make_unique<KeyboardRules>(KeyboardRules::Window{
      this, &ControlAs<QPushButton>("BitBtn1"), &ControlAs<QWidget>("RichEdit1"),
      [this](int page) { return form_->State().Sheet(page).TabVisible(); },
      [this](int page) { form_->UserChosePage(page); },
      [this] { form_->RunEvent([this] { form_->EdtVidRateKeyDown(kEnterKey); }); }});
  SetFocusOrder();
  // Measured with the texts of the start, before Config.ini brings the user's: whether the
  // layout fits depends on the font alone.
  NarrowUntilTextsFit(*this);
  form_->RunEvent(&TForm1::FormCreate);
  info_ = std::make_unique<InfoWindow>();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // the border cannot be dragged
  move(258, 160);
}

MainWindow::~MainWindow() {
  if (spareDescriptor_ >= 0) ::close(spareDescriptor_);
}

QWidget* MainWindow::Control(const std::string& name) const { return controls_.Find(name); }

// ---- Building -------------------------------------------------------------------------------

void MainWindow::BuildControls() {
  auto* area = new QWidget(this);
  area->setObjectName("Form1.Client");
  area->setFixedSize(494, 380);
  setCentralWidget(area);
  controls_.Add("Form1", area);

  pages_ = new QTabWidget(area);
  pages_->setObjectName("PageControl1");
  pages_->setGeometry(0, 0, 481, 329);
  controls_.Add("PageControl1", pages_);

  for (const ControlRow& row : MainWindowLayout()) {
    QWidget* w = NewControl(row, controls_.Find(row.parent));
    w->setObjectName(row.name);
    controls_.Add(row.name, w);
    if (row.spoken) w->setAccessibleName(QString::fromLatin1(row.spoken));
    if (row.kind == Kind::TabSheet) {
      pages_->addTab(w, QString::fromLatin1(row.caption));
      continue;
    }
    w->setGeometry(row.x, row.y, row.w, row.h);
    if (row.kind == Kind::Label) w->adjustSize();  // a label grows with its caption
  }
  for (const ControlRow& row : MainWindowLayout())
    if (row.buddy) ControlAs<QLabel>(row.name).setBuddy(&ControlAs<QWidget>(row.buddy));

  // Details the tables do not carry.
  ControlAs<QWidget>("GroupBox2").hide();  // the uncorrected sizes are written but never shown
  for (const char* name : {"Edit3", "Edit5", "Edit6"}) ControlAs<QLineEdit>(name).setReadOnly(true);
  dynamic_cast<ClickableLineEdit&>(ControlAs<QLineEdit>("EdtCLI")).onClick = [this] {
    form_->UserClickedOptionLine();
  };
  auto& notice = ControlAs<QPlainTextEdit>("Memo1");
  notice.setPlainText(JoinLines(NoticeLines()));
  notice.setReadOnly(true);
  notice.setEnabled(false);
  notice.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notice.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto& about = ControlAs<QPlainTextEdit>("RichEdit1");
  about.setPlainText(JoinLines(AboutLines()));
  about.setReadOnly(true);
  about.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto& ok = ControlAs<QPushButton>("BitBtn1");
  ok.setIcon(CheckMarkIcon());
  // The page control owns the letter C; the button only shows it underlined.
  ControlAs<QPushButton>("Button1").setShortcut(QKeySequence());

  for (const HintRow& hint : MainWindowHints())
    ControlAs<QWidget>(hint.name).setToolTip(QString::fromLatin1(hint.hint));
  ColourTexts();

  connect(&ControlAs<QPushButton>("Button1"), &QPushButton::clicked, this,
          [this] { form_->RunEvent(&TForm1::Button1Click); });
  connect(&ok, &QPushButton::clicked, this, [this] { form_->RunEvent(&TForm1::BitBtn1Click); });
  connect(&ControlAs<QPushButton>("BtnDefault"), &QPushButton::clicked, this,
          [this] { form_->RunEvent(&TForm1::BtnDefaultClick); });
  ControlAs<QWidget>("GroupBox7").installEventFilter(this);

  FormRadioGroups(*area);
  BuildStatusBar(area);
}

// The layout's coloured texts: navy in eight combo boxes, which the About text explains, and
// black in Cartoon. Each keeps its colour where it reads on the palette in use and otherwise
// takes the least change toward the palette's own text colour that does, so that a dark desktop
// gets readable texts; again whenever the palette changes.
void MainWindow::ColourTexts() {
  const QPalette desktop = QApplication::palette();
  auto colour = [&](QWidget& w, QPalette::ColorRole role, const QColor& wanted,
                    QPalette::ColorRole background) {
    QPalette palette = w.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(
          group, role,
          Readable(wanted, desktop.color(group, role), {desktop.color(group, background)}));
    w.setPalette(palette);
  };
  for (const char* name : NavyControls())
    colour(ControlAs<QWidget>(name), QPalette::Text, QColor(0, 0, 128), QPalette::Base);
  colour(ControlAs<QWidget>("ChckCartoon"), QPalette::WindowText, Qt::black, QPalette::Window);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The desktop's new palette reaches the window as a change of its own palette.
  if (event->type() == QEvent::PaletteChange) ColourTexts();
}

// Three panels of 165 pixels docked to the bottom edge, in a status bar, so that a screen
// reader's "read the status bar" finds them. The panels keep their own places; the bar lays
// out nothing and has no size grip.
void MainWindow::BuildStatusBar(QWidget* area) {
  auto* bar = new QStatusBar(area);
  bar->setSizeGripEnabled(false);
  bar->setObjectName("StatusBar1");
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
      {"Help1", "About1", "&About", &TForm1::About1Click},
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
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
}

// The keyboard focus order: the page control and the controls of its pages, then the buttons
// below it, each container's children in their own order.
void MainWindow::SetFocusOrder() {
  const auto& layout = MainWindowLayout();
  std::vector<QWidget*> chain;
  std::function<void(std::string_view)> visit = [&](std::string_view parent) {
    std::vector<const ControlRow*> children;
    for (const ControlRow& row : layout)
      if (parent == row.parent && row.focus >= 0) children.push_back(&row);
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->focus < b->focus; });
    for (const ControlRow* row : children) {
      if (row->kind == Kind::GroupBox)
        visit(row->name);
      else if (row->kind != Kind::RadioFrame)
        chain.push_back(&ControlAs<QWidget>(row->name));
    }
  };
  chain.push_back(pages_);
  for (const ControlRow& row : layout)
    if (row.kind == Kind::TabSheet) visit(row.name);
  visit("Form1");
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// ---- Events ---------------------------------------------------------------------------------

// A click on the "Movie Info" box itself, not on a control or label inside it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == Control("GroupBox7") &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* box = static_cast<QWidget*>(watched);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() == Qt::LeftButton && !box->childAt(at)) {
      if (type == QEvent::MouseButtonRelease && box->rect().contains(at))
        form_->RunEvent(&TForm1::GroupBox7Click);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Every way of closing the window (the menu, the close box, the system's close key) writes
// Config.ini. A failed write has shown its error box; the window closes all the same.
// At the layout's place when it fits on the screen, moved so that it does otherwise.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (std::exchange(placed_, true)) return;
  KeepOnScreen(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (spareDescriptor_ >= 0) ::close(std::exchange(spareDescriptor_, -1));
  form_->RunEvent(&TForm1::FormClose);
  info_->hide();
  event->accept();
}

// ---- Window operations ----------------------------------------------------------------------

namespace {

// A box that cannot grow without bound: a message naming a huge typed text shows its start.
QString Displayable(const std::string& text) {
  constexpr std::size_t kMost = 2000;
  if (text.size() <= kMost) return ToQt(text);
  return ToQt(std::string_view(text).substr(0, kMost)) + QString::fromUtf8("\u2026");
}

}  // namespace

// A box or dialog run to its end. The main window then takes the keys again, also on a display
// without a window manager, where the system would leave the keyboard with no active window
// and the menu's access letters would be typed as text.
int MainWindow::RunModal(QDialog& dialog) {
  const int result = dialog.exec();
  activateWindow();
  return result;
}

void MainWindow::OpenFromCommandLine(const std::string& name) {
  form_->RunEvent([this, &name] { form_->OpenFile(name); });
}

void MainWindow::CloseUnattended() {
  unattended_ = true;
  close();
}

bool MainWindow::Unattended(const std::string& text) const {
  if (!unattended_) return false;
  std::fprintf(stderr, "tarvelo: %s\n", Displayable(text).toLocal8Bit().constData());
  return true;
}

void MainWindow::ShowMessage(const std::string& text) {
  if (Unattended(text)) return;
  if (seams_.message) return seams_.message("message", text);
  QMessageBox box(QMessageBox::NoIcon, kAppTitle, Displayable(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);  // a typed text is never read as markup
  RunModal(box);
}

void MainWindow::ShowError(const std::string& text) {
  if (Unattended(text)) return;
  if (seams_.message) return seams_.message("error", text);
  QMessageBox box(QMessageBox::Critical, kAppTitle, Displayable(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

void MainWindow::Focus(const char* control) {
  ControlAs<QWidget>(control).setFocus(Qt::OtherFocusReason);
}

void MainWindow::SelectAllAndCopy(const char* control) {
  auto& edit = ControlAs<QLineEdit>(control);
  edit.selectAll();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(edit.text(), QClipboard::Clipboard);
  // The text is shown selected: where the platform has a selection of its own (X11), it holds
  // the text too, for a middle click.
  if (clipboard->supportsSelection()) clipboard->setText(edit.text(), QClipboard::Selection);
}

// The open and the save dialog: both start in ./Movies, or at the full name they gave last.
std::optional<std::string> MainWindow::AskFileName(bool save) {
  if (seams_.fileName) return seams_.fileName(save);
  QString& last = save ? lastSaveName_ : lastOpenName_;
  QFileDialog dialog(this);
  dialog.setObjectName(save ? "SaveDialog1" : "OpenDialog1");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  else
    dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted
  // The save dialog's filter has always read "Calculatiuons"; it is kept as users know it.
  dialog.setNameFilters(
      {save ? "Tarvelo Calculatiuons (*.Tvl)" : "Tarvelo Calculations (*.Tvl)", "All Files (*)"});
  dialog.setDefaultSuffix("Tvl");
  dialog.setDirectory(QDir::current().filePath("Movies"));
  if (!last.isEmpty()) dialog.selectFile(last);
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  last = dialog.selectedFiles().front();
  // The dialog adds ".Tvl" to a name without an extension; a file of the name as chosen that
  // exists is opened as it is.
  if (const QString chosen = last.chopped(4);
      !save && last.endsWith(".Tvl") && !QFileInfo::exists(last) && QFileInfo(chosen).isFile())
    last = chosen;
  return QFile::encodeName(last).toStdString();  // the system's own bytes
}

std::optional<std::string> MainWindow::AskOpenFileName() { return AskFileName(false); }
std::optional<std::string> MainWindow::AskSaveFileName() { return AskFileName(true); }

void MainWindow::ShowInfoWindow() { info_->ShowAndRewrite(); }

void MainWindow::CloseMainWindow() { close(); }

}  // namespace tarvelo::gui
