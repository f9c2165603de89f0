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
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/CalcFiles.h"
#include "core/Calculate.h"
#include "core/Layout.h"
#include "gui/AccuracyView.h"
#include "gui/Announcer.h"
#include "gui/FitDialog.h"
#include "gui/Icons.h"
#include "gui/Info.h"
#include "gui/KeyboardRules.h"
#include "gui/ListCombo.h"
#include "gui/Look.h"
#include "gui/OnScreen.h"
#include "gui/PageBuilder.h"
#include "gui/RadioGroup.h"
#include "gui/StateBinding.h"
#include "gui/Text.h"
#include "gui/TextFit.h"

namespace tarvelo::gui {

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
  BuildFrame();
  BuildMenu();
  binding_ = std::make_unique<StateBinding>(*form_, *pages_, controls_);
  pageBuilder_ = std::make_unique<PageBuilder>(*pages_, controls_, *binding_, *form_);
  keys_ = std::make_unique<KeyboardRules>(KeyboardRules::Window{
      this, &ControlAs<QPushButton>("BitBtn1"),
      [this] { return pageBuilder_->IfBuilt("RichEdit1"); },
      [this](int page) { return form_->State().Sheet(page).TabVisible(); },
      [this](int page) { form_->UserChosePage(page); },
      [this] { form_->RunEvent([this] { form_->EdtVidRateKeyDown(kEnterKey); }); }});
  if (const int front = form_->State().Pages.ActivePageIndex(); front >= 0)
    pageBuilder_->Build(front);
  // Whether the layout fits depends on the font alone: a face measured to fit it leaves the other
  // pages to later, once what the first paint shows is seen to fit. In any other face every page
  // is built now, and the window narrows its font until all of them fit, measured with the
  // texts of the start, before Config.ini brings the user's.
  if (!FitsAsItIs(font()) || !TextsThatDoNotFit(*this).isEmpty()) {
    for (int page = 0; page < TCalcState::kPageCount; ++page) pageBuilder_->Build(page);
    NarrowUntilTextsFit(*this);
  }
  form_->RunEvent(&TForm1::FormCreate);
  // From now on a page that comes to the front is named to a screen reader; the start's is not.
  // The tab row tells of each change, also when the state chooses the page with the page
  // control's own signals blocked; the page is read when the change is told, since a change
  // may be told after a later one that a reaction to it made (a failed check bringing its own
  // page back).
  const auto tellPage = [this] {
    if (const int page = pages_->currentIndex(); page >= 0)
      announcer_->PageInFront(pages_->tabText(page).remove('&'));
  };
  connect(pages_->tabBar(), &QTabBar::currentChanged, this, tellPage);
  tellPage();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // the border cannot be dragged
  // The focus is shown from the start, also on the tab row, where it starts: not only once a
  // key has moved it.
  setAttribute(Qt::WA_KeyboardFocusChange);
  const layout::ControlRow& form = layout::Row("Form1");
  move(form.x, form.y);
}

MainWindow::~MainWindow() {
  if (spareDescriptor_ >= 0) ::close(spareDescriptor_);
}

// While the frame and the menu are built, before the binding and the page builder exist, only
// the frame's controls can be had.
QWidget* MainWindow::Control(const std::string& name) {
  return pageBuilder_ ? pageBuilder_->Need(name) : controls_.Get(name);
}

// ---- Events ---------------------------------------------------------------------------------

InfoWindow* MainWindow::Info() {
  if (!info_) info_ = std::make_unique<InfoWindow>();
  return info_.get();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The desktop's new palette reaches the window as a change of its own palette.
  if (event->type() == QEvent::PaletteChange && pageBuilder_) pageBuilder_->ColourTexts();
}

// Once the window is on the screen, the pages it has not shown are built while nobody waits.
void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!std::exchange(painted_, true))
    QTimer::singleShot(0, pageBuilder_.get(), &PageBuilder::BuildRestWhenIdle);
}

// Every way of closing the window (the menu, the close box, the system's close key) writes
// Config.ini. A failed write has shown its error box; the window closes all the same.
// At the layout's place when it fits on the screen, moved so that it does otherwise.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (std::exchange(placed_, true)) return;
  BoundToScreen(*this, *scroll_);
  KeepOnScreen(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (spareDescriptor_ >= 0) ::close(std::exchange(spareDescriptor_, -1));
  form_->RunEvent(&TForm1::FormClose);
  if (info_) info_->hide();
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

void MainWindow::FitToDisc() {
  FitDialog dialog(CalcFileText(form_->State()), this);
  if ((runDialog_ ? runDialog_(dialog) : RunModal(dialog)) != QDialog::Accepted) return;
  const std::optional<std::int32_t> rate = dialog.Rate();
  if (!rate) return;
  // As the user's typing and Enter: the box's own change, then the key.
  ControlAs<QComboBox>("EdtVidRate").setEditText(QString::number(*rate));
  form_->RunEvent([this] { form_->EdtVidRateKeyDown(kEnterKey); });
}

void MainWindow::ShowAccuracyView() {
  if (!accuracy_) accuracy_ = new AccuracyView(this);
  accuracy_->show();
  accuracy_->raise();
  accuracy_->activateWindow();
}

void MainWindow::ShowInfoWindow() { Info()->ShowAndRewrite(); }

void MainWindow::CloseMainWindow() { close(); }

// The probable total and the CD size first, then the status line.
void MainWindow::ResultsShown() {
  const TCalcState& s = form_->State();
  const auto panel = [&](int i) { return ToQt(s.StatusBar.Panels[i]()).trimmed(); };
  announcer_->Say(panel(2) + ", Cd Size " + ToQt(s.EdtCdSize.Text()).trimmed() + ". " + panel(0) +
                  ", " + panel(1) + ".");
}

QString MainWindow::Announced() const { return announcer_->Said(); }

}  // namespace tarvelo::gui
