#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "Icons.h"
#include "Info.h"
#include "Layout.h"
#include "RadioGroup.h"
#include "StateBinding.h"
#include "Text.h"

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

// What a screen reader says for each input and result: the words of its label.
const std::pair<const char*, const char*> kAccessibleNames[] = {
    {"CBoxCodec", "Video Codec"},
    {"EdtVidRate", "Video Rate"},
    {"CmbQuantizerRate", "Quantizer"},
    {"SoundRate", "Sound Rate"},
    {"EdtTime", "Total Time (Min)"},
    {"Edit3", "Estimated Video Size"},
    {"Edit5", "Estimated Audio Size"},
    {"Edit6", "Estimated Total Size"},
    {"Edit9", "Video Size"},
    {"Edit10", "Audio Size"},
    {"Edit11", "Total Size"},
    {"EdtCdSize", "Cd Size"},
    {"EdtActSize", "Actual File Size"},
    {"EdtCLI", "Encoder options, click to copy"},
    {"CBoxAudio", "Sound Format"},
    {"CmbBxComSound", "Common Sound Settings"},
    {"CBoxCodecV", "Video Codec"},
    {"CmBxMovieType", "Movie Type"},
    {"CmBxSource", "Movie Source"},
    {"CmbBxVariable", "Variable Bitrate Mode"},
    {"CmbPerformance", "Performance/Quality"},
    {"CmBxMinQuant", "Min quantizer"},
    {"CmBxMaxQuant", "Max quantizer"},
    {"CmBxMinReact", "RC React"},
    {"CmBxMaxReact", "RC Average"},
    {"ComboBox7", "Rate control Up/Down"},
    {"ComboBox8", "Max Keyframe interval"},
    {"RichEdit1", "About Tarvelo"},
    {"Memo1", "Notice"},
};

// Each caption label names the control below it, for screen readers.
const std::pair<const char*, const char*> kBuddies[] = {
    {"Label1", "EdtVidRate"},     {"Label2", "SoundRate"},      {"Label3", "EdtTime"},
    {"Label4", "Edit3"},          {"Label5", "Edit5"},          {"Label6", "Edit6"},
    {"Label10", "Edit9"},         {"Label11", "Edit10"},        {"Label12", "Edit11"},
    {"Label21", "EdtCdSize"},     {"Label7", "EdtActSize"},     {"Label17", "CBoxAudio"},
    {"Label18", "CmbBxComSound"}, {"Label19", "CmBxMovieType"}, {"Label20", "CmBxSource"},
    {"Label8", "CmbBxVariable"},  {"Label9", "CmbPerformance"}, {"Label13", "CmBxMinQuant"},
    {"Label14", "CmBxMinReact"},  {"Label15", "ComboBox7"},     {"Label16", "ComboBox8"},
};

const char* const kTabCaptions[] = {"&Calculate", "&Audio", "&Video", "About"};

CornerPicture PictureOfFrame(const QString& frame) {
  if (frame == "GroupBox13") return CornerPicture::Sound;
  if (frame == "GroupBox4") return CornerPicture::Film;
  if (frame == "GroupBox23") return CornerPicture::Info;
  return CornerPicture::Disc;
}

QString JoinLines(const std::vector<const char*>& lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromLatin1(line);
  return list.join('\n');
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), form_(static_cast<WindowOps&>(*this)) {
  setObjectName("Form1");
  setWindowTitle(kAppTitle);
  setWindowIcon(AppIcon());
  BuildControls();
  BuildMenu();
  binding_ = std::make_unique<StateBinding>(
      form_, *pages_, [this](const std::string& name) { return Control(name); });
  SetFocusOrder();
  qApp->installEventFilter(this);
  form_.RunEvent(&TForm1::FormCreate);
  info_ = std::make_unique<InfoWindow>();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // the border cannot be dragged
  move(258, 160);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

QWidget* MainWindow::Control(const std::string& name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

// ---- Building -------------------------------------------------------------------------------

void MainWindow::BuildControls() {
  auto* area = new QWidget(this);
  area->setObjectName("Form1.Client");
  area->setFixedSize(494, 380);
  setCentralWidget(area);
  controls_["Form1"] = area;

  pages_ = new QTabWidget(area);
  pages_->setObjectName("PageControl1");
  pages_->setGeometry(0, 0, 481, 329);
  controls_["PageControl1"] = pages_;
  for (int i = 0; i < 4; ++i) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString("TabSheet%1").arg(i + 1));
    pages_->addTab(sheet, kTabCaptions[i]);
    controls_[sheet->objectName().toStdString()] = sheet;
  }

  for (const ControlRow& row : MainWindowLayout()) {
    QWidget* parent = controls_.at(row.parent);
    const QString caption = QString::fromLatin1(row.caption);
    QWidget* w = nullptr;
    switch (row.kind) {
      case Kind::GroupBox:
      case Kind::RadioFrame: w = new QGroupBox(caption, parent); break;
      case Kind::Label: w = new QLabel(caption, parent); break;
      case Kind::Edit: {
        auto* edit = new ClickableLineEdit(parent);
        if (std::string_view(row.name) == "EdtCLI")
          edit->onClick = [this] { form_.UserClickedOptionLine(); };
        w = edit;
        break;
      }
      case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);  // Enter adds nothing to the list
        combo->setCompleter(nullptr);                 // texts stay exactly as typed
        w = combo;
        break;
      }
      case Kind::CheckBox: w = new QCheckBox(caption, parent); break;
      case Kind::Radio: w = new GroupedRadioButton(caption, parent); break;
      case Kind::Memo:
      case Kind::RichEdit: w = new QPlainTextEdit(parent); break;
      case Kind::Button:
      case Kind::BitBtn: w = new QPushButton(caption, parent); break;
      case Kind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(CornerIcon(PictureOfFrame(parent->parentWidget()->objectName())));
        w = image;
        break;
      }
    }
    w->setObjectName(row.name);
    w->setGeometry(row.x, row.y, row.w, row.h);
    if (row.kind == Kind::Label) w->adjustSize();  // a label grows with its caption
    controls_[row.name] = w;
  }

  // Details the tables do not carry.
  Control("GroupBox2")->hide();  // the uncorrected sizes are written but never shown
  for (const char* name : {"Edit3", "Edit5", "Edit6"})
    static_cast<QLineEdit*>(Control(name))->setReadOnly(true);
  auto* notice = static_cast<QPlainTextEdit*>(Control("Memo1"));
  notice->setPlainText(JoinLines(NoticeLines()));
  notice->setReadOnly(true);
  notice->setEnabled(false);
  notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* about = static_cast<QPlainTextEdit*>(Control("RichEdit1"));
  about->setPlainText(JoinLines(AboutLines()));
  about->setReadOnly(true);
  about->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* ok = static_cast<QPushButton*>(Control("BitBtn1"));
  ok->setIcon(CheckMarkIcon());
  // The page control owns the letter C; the button only shows it underlined.
  static_cast<QPushButton*>(Control("Button1"))->setShortcut(QKeySequence());

  for (const HintRow& hint : MainWindowHints())
    Control(hint.name)->setToolTip(QString::fromLatin1(hint.hint));
  for (const char* name : NavyControls()) {
    QWidget* w = Control(name);
    QPalette palette = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, QPalette::Text, QColor(0, 0, 128));
    w->setPalette(palette);
  }
  {
    QWidget* cartoon = Control("ChckCartoon");
    QPalette palette = cartoon->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, QPalette::WindowText, Qt::black);
    cartoon->setPalette(palette);
  }
  for (const auto& [name, spoken] : kAccessibleNames)
    Control(name)->setAccessibleName(QString::fromLatin1(spoken));
  for (const auto& [label, buddy] : kBuddies)
    static_cast<QLabel*>(Control(label))->setBuddy(Control(buddy));

  connect(static_cast<QPushButton*>(Control("Button1")), &QPushButton::clicked, this,
          [this] { form_.RunEvent(&TForm1::Button1Click); });
  connect(ok, &QPushButton::clicked, this, [this] { form_.RunEvent(&TForm1::BitBtn1Click); });
  connect(static_cast<QPushButton*>(Control("BtnDefault")), &QPushButton::clicked, this,
          [this] { form_.RunEvent(&TForm1::BtnDefaultClick); });
  Control("GroupBox7")->installEventFilter(this);

  FormRadioGroups(*area);
  BuildStatusBar(area);
}

// Three panels of 165 pixels docked to the bottom edge, in a status bar, so that a screen
// reader's "read the status bar" finds them. The panels keep their own places; the bar lays
// out nothing and has no size grip.
void MainWindow::BuildStatusBar(QWidget* area) {
  auto* bar = new QStatusBar(area);
  bar->setSizeGripEnabled(false);
  bar->setObjectName("StatusBar1");
  bar->setGeometry(0, 361, 494, 19);
  controls_["StatusBar1"] = bar;
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString("StatusBar1.Panel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(i * 165, 1, i < 2 ? 163 : 494 - 2 * 165, 18);
    panel->setIndent(2);
    controls_[panel->objectName().toStdString()] = panel;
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
              [this, handler = item.handler] { form_.RunEvent(handler); });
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
        chain.push_back(Control(row->name));
    }
  };
  chain.push_back(pages_);
  for (const char* sheet : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"}) visit(sheet);
  visit("Form1");
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// ---- Events ---------------------------------------------------------------------------------

bool MainWindow::IsOwnWidget(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget && widget->window() == this;
}

// Alt with C, A or V chooses that tab, also when it is already in front; so does the plain
// letter while the focus is on a button, check box or radio button. -1: an access key of a
// withdrawn tab, which does nothing; -2: not an access key.
int MainWindow::PageForAccessKey(const QKeyEvent* event) const {
  int page;
  switch (event->key()) {
    case Qt::Key_C: page = 0; break;
    case Qt::Key_A: page = 1; break;
    case Qt::Key_V: page = 2; break;
    default: return -2;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const TCalcState& s = form_.State();
  const bool offered = (page == 0   ? s.TabSheet1
                        : page == 1 ? s.TabSheet2
                                    : s.TabSheet3).TabVisible();
  if (modifiers == Qt::AltModifier) return offered ? page : -1;
  if (modifiers == Qt::NoModifier && offered &&
      qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
    return page;
  return -2;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
      watched == QApplication::focusWidget() && IsOwnWidget(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int page = PageForAccessKey(key);
    if (page != -2) {
      event->accept();  // keeps the key from the shortcuts of the tabs and of Button1
      if (type == QEvent::KeyPress && page >= 0) form_.UserChosePage(page);
      return true;
    }
    // Enter on a push button presses it, as Space does: the common controls' rule, which a
    // button outside a dialog does not follow by itself.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
      if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled()) {
        event->accept();
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) button->click();
        return true;
      }
    }
    // Enter in one of the three rate and time boxes presses Calculate; the key goes on.
    if (type == QEvent::KeyPress && enter) {
      QWidget* box = QApplication::focusWidget();
      if (qobject_cast<QLineEdit*>(box) && qobject_cast<QComboBox*>(box->parentWidget()))
        box = box->parentWidget();
      const QString name = box->objectName();
      if (name == "EdtVidRate" || name == "SoundRate" || name == "EdtTime")
        form_.RunEvent([this] { form_.EdtVidRateKeyDown(kEnterKey); });
    }
  }

  // A click on the "Movie Info" box itself, not on a control or label inside it.
  if (watched == Control("GroupBox7") &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* box = static_cast<QWidget*>(watched);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() == Qt::LeftButton && !box->childAt(at)) {
      if (type == QEvent::MouseButtonRelease && box->rect().contains(at))
        form_.RunEvent(&TForm1::GroupBox7Click);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Every way of closing the window (the menu, the close box, the system's close key) writes
// Config.ini. A failed write has shown its error box; the window closes all the same.
void MainWindow::closeEvent(QCloseEvent* event) {
  form_.RunEvent(&TForm1::FormClose);
  info_->hide();
  event->accept();
}

// In the About view Enter presses OK, unless the focus is in the About text or on a button.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  auto* ok = static_cast<QPushButton*>(Control("BitBtn1"));
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = QApplication::focusWidget();
  if (enter && ok->isVisible() && focus != Control("RichEdit1") &&
      !qobject_cast<QAbstractButton*>(focus)) {
    ok->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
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

void MainWindow::ShowMessage(const std::string& text) {
  if (seams_.message) return seams_.message("message", text);
  QMessageBox box(QMessageBox::NoIcon, kAppTitle, Displayable(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);  // a typed text is never read as markup
  RunModal(box);
}

void MainWindow::ShowError(const std::string& text) {
  if (seams_.message) return seams_.message("error", text);
  QMessageBox box(QMessageBox::Critical, kAppTitle, Displayable(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

void MainWindow::Focus(const char* control) {
  if (QWidget* w = Control(control)) w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::SelectAllAndCopy(const char* control) {
  auto* edit = qobject_cast<QLineEdit*>(Control(control));
  if (!edit) return;
  edit->selectAll();
  QGuiApplication::clipboard()->setText(edit->text(), QClipboard::Clipboard);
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
  dialog.setNameFilters({save ? "Tarvelo Calculatiuons (*.Tvl)" : "Tarvelo Calculations (*.Tvl)",
                         "All Files (*)"});
  dialog.setDefaultSuffix("Tvl");
  dialog.setDirectory(QDir::current().filePath("Movies"));
  if (!last.isEmpty()) dialog.selectFile(last);
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  last = dialog.selectedFiles().front();
  return QFile::encodeName(last).toStdString();  // the system's own bytes
}

std::optional<std::string> MainWindow::AskOpenFileName() { return AskFileName(false); }
std::optional<std::string> MainWindow::AskSaveFileName() { return AskFileName(true); }

void MainWindow::ShowInfoWindow() { info_->ShowAndRewrite(); }

void MainWindow::CloseMainWindow() { close(); }

}  // namespace tarvelo::gui
