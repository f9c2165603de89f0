#pragma once
// A main window of its own for each test, in a folder of its own, on the offscreen platform.
// Message boxes and file dialogs go to a recorder, so no test waits on a modal box; a watchdog
// closes any real one that gets past the recorder and fails the test.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

#include "Pages.h"
#include "ResultTexts.h"
#include "ShownBoxes.h"
#include "core/Calculate.h"
#include "gui/MainWindow.h"

namespace tarvelo::gui::test {

inline const QString kNoRate = QString::fromStdString(tarvelo::test::kNoRate);

// Watches the application for modal boxes and dialogs while a test runs. One that the test did
// not announce fails the test at once, with its title and text, and is closed, so that the run
// goes on instead of waiting on it until the time limit. One that the test announced (within
// ExpectModal) is left to the test, unless it is still open after kModalLimitMs.
class ModalWatchdog : public QObject {
 public:
  static constexpr int kModalLimitMs = 5000;

  ModalWatchdog() { qApp->installEventFilter(this); }
  ~ModalWatchdog() override { qApp->removeEventFilter(this); }

  // While it lives, modal windows are the test's own.
  class Expecting {
   public:
    explicit Expecting(int& count) : count_(count) { ++count_; }
    ~Expecting() { --count_; }
    Expecting(const Expecting&) = delete;
    Expecting& operator=(const Expecting&) = delete;

   private:
    int& count_;
  };
  [[nodiscard]] Expecting ExpectModal() { return Expecting(expected_); }
  // The modal windows closed by the watchdog, as "title: text", in order.
  const QStringList& Closed() const { return closed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || !w || !w->isWindow() || !w->isModal()) return false;
    if (expected_ == 0) {
      FailAndClose(w, "a modal window that the test did not expect");
    } else {
      QTimer::singleShot(kModalLimitMs, w, [this, w] {
        if (w->isVisible()) FailAndClose(w, "an expected modal window still open after its time");
      });
    }
    return false;
  }

 private:
  void FailAndClose(QWidget* w, const char* what) {
    QString entry = w->windowTitle() + ": ";
    if (auto* box = qobject_cast<QMessageBox*>(w))
      entry += box->text();
    else if (auto* dialog = qobject_cast<QFileDialog*>(w))
      entry += dialog->directory().path();
    else
      entry += w->metaObject()->className();
    closed_ << entry;
    QTest::qVerify(false, "no modal window", qPrintable(QString("%1: %2").arg(what, entry)),
                   __FILE__, __LINE__);
    // Once its own event loop runs: closed while it is being shown, it would still start one.
    QTimer::singleShot(0, w, [w] {
      if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
      else
        w->close();
    });
  }

  int expected_ = 0;
  QStringList closed_;
};

class WindowFixture {
 public:
  // Call from the test class's init() and cleanup(). Unpainted, the window is shown but the event
  // loop has not run: nothing of what the window leaves to idle time is done.
  bool Open(bool painted = true) {
    watchdog = std::make_unique<ModalWatchdog>();
    folder = std::make_unique<QTemporaryDir>();
    if (!QDir::setCurrent(folder->path())) return false;
    window = std::make_unique<MainWindow>();
    shown.clear();
    window->SetSeams({RecordBoxes(), [](bool) { return std::optional<std::string>(); }});
    window->show();
    if (!painted) return true;
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    window->activateWindow();
    return true;
  }
  void Close() {
    window.reset();
    folder.reset();
    watchdog.reset();
  }
  // For a test that opens a real box or dialog itself: while the guard lives, the watchdog
  // leaves modal windows to the test.
  [[nodiscard]] ModalWatchdog::Expecting ExpectModal() { return watchdog->ExpectModal(); }

  // The seam that writes each box into `shown`, in the form of the core's RecordingOps.
  std::function<void(const std::string&, const std::string&)> RecordBoxes() {
    return [this](const std::string& kind, const std::string& text) {
      shown << QString::fromStdString(tarvelo::test::BoxEntry(kind, text));
    };
  }

  TCalcState& S() { return window->Form().State(); }
  template <class W = QWidget>
  W* Get(const char* name) {
    auto* w = qobject_cast<W*>(window->Control(name));
    if (!w) qFatal("no control %s of that kind", name);
    return w;
  }
  QComboBox* Combo(const char* name) { return Get<QComboBox>(name); }
  QLineEdit* Edit(const char* name) { return Get<QLineEdit>(name); }
  QTabWidget* Pages() { return Get<QTabWidget>("PageControl1"); }

  // The captions of the tabs on offer, left to right, and the number of the page in front
  // (0 to 3, by its tab sheet), as a user sees them.
  QStringList OfferedTabs() {
    QStringList captions;
    for (int i = 0; i < Pages()->count(); ++i)
      if (Pages()->isTabVisible(i)) captions << Pages()->tabText(i);
    return captions;
  }
  // The captions of the tabs that the normal view or the About view offers, left to right.
  static QStringList TabsOf(bool aboutView) {
    QStringList captions;
    for (const std::string& c : oracle::Offered(aboutView, &oracle::Page::caption))
      captions << QString::fromLatin1(c.c_str());
    return captions;
  }
  int PageInFront() {
    QWidget* sheet = Pages()->currentWidget();
    return sheet ? sheet->objectName().mid(QString("TabSheet").size()).toInt() - 1 : -1;
  }

  // The tab row; the name of the control with the focus ("tabbar" for the tab row, a combo box
  // for its text field); a key pressed where the focus is.
  QTabBar* Bar() { return Pages()->tabBar(); }
  QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    if (focus == Bar()) return "tabbar";
    if (qobject_cast<QLineEdit*>(focus) && qobject_cast<QComboBox*>(focus->parentWidget()))
      focus = focus->parentWidget();
    return focus->objectName();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  void TypeInto(const char* combo, const QString& text) {
    Combo(combo)->setFocus();
    QTest::keyClicks(Combo(combo), text);
  }
  void FillExample() {
    TypeInto("EdtVidRate", "1500");
    TypeInto("SoundRate", "128");
    TypeInto("EdtTime", "90");
  }
  // The texts that Calculate writes, as their widgets show them, in the order of
  // tarvelo::test::ResultTexts: the status panels 1, 0 and 2, then the seven boxes.
  QStringList ResultTexts() {
    QStringList texts;
    for (const std::string& name : tarvelo::test::kResultMembers) {
      const Member& m = *S().Find(name);
      const QByteArray control =
          m.Property() == Prop::PanelText
              ? QString("%1.Panel%2").arg(m.Control()).arg(m.Index()).toUtf8()
              : QByteArray(m.Control());
      auto* panel = qobject_cast<QLabel*>(Get(control));
      texts << (panel ? panel->text() : Get<QLineEdit>(control)->text());
    }
    return texts;
  }
  static QStringList ExampleResults() {
    QStringList texts;
    for (const std::string& text : tarvelo::test::kExampleResults)
      texts << QString::fromStdString(text);
    return texts;
  }

  // Each control under `root` whose widget does not show its state member's value, as
  // "name: shown != state". Counts the values compared in `compared`.
  static QStringList Mismatches(TCalcState& s, QWidget& root, int& compared) {
    QStringList wrong;
    const auto check = [&](const char* name, const QString& shown, const QString& state) {
      ++compared;
      if (shown != state) wrong << QString("%1: '%2' != '%3'").arg(name, shown, state);
    };
    const auto flag = [](bool on) { return QString(on ? "true" : "false"); };
    for (TComboBox* box : s.Controls<TComboBox>()) {
      auto* w = root.findChild<QComboBox*>(box->Name);
      if (!w) continue;
      QStringList items, wanted;
      for (int i = 0; i < w->count(); ++i) items << w->itemText(i);
      for (const std::string& item : box->Items()) wanted << QString::fromStdString(item);
      check(box->Name, w->currentText(), QString::fromStdString(box->Text()));
      check(box->Name, items.join('|'), wanted.join('|'));
      check(box->Name, flag(w->isEnabled()), flag(box->Enabled()));
      check(box->Name, flag(!w->isHidden()), flag(box->Visible()));
      if (box == &s.CmbQuantizerRate)
        check(box->Name, QString::number(w->x()), QString::number(s.CmbQuantizerRate.Left()));
    }
    for (TEdit* box : s.Controls<TEdit>())
      if (auto* w = root.findChild<QLineEdit*>(box->Name)) {
        check(box->Name, w->text(), QString::fromStdString(box->Text()));
        check(box->Name, flag(w->isEnabled()), flag(box->Enabled()));
      }
    for (TCheckBox* box : s.Controls<TCheckBox>())
      if (auto* w = root.findChild<QCheckBox*>(box->Name))
        check(box->Name, flag(w->isChecked()), flag(box->Checked()));
    for (TRadioButton* button : s.Controls<TRadioButton>())
      if (auto* w = root.findChild<QRadioButton*>(button->Name))
        check(button->Name, flag(w->isChecked()), flag(button->Checked()));
    for (TLabel* label : s.Controls<TLabel>())
      if (auto* w = root.findChild<QLabel*>(label->Name))
        check(label->Name, w->text(), QString::fromStdString(label->Caption()));
    return wrong;
  }

  // The hint shown where the pointer rests at that point of the control; empty for none.
  static QString HintAt(QWidget* w, QPoint at) {
    // A tip of its own first, which a hint replaces at once: a tip asked to hide stays on show
    // for a while.
    const QString none = "(no hint)";
    QToolTip::showText(w->mapToGlobal(at), none);
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    const QString text = QToolTip::text() == none ? QString() : QToolTip::text();
    QToolTip::hideText();
    return text;
  }

  // A click on the tab with that caption.
  void ClickTab(const QString& caption) {
    QTabBar* bar = Pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i) && bar->tabText(i) == caption)
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
  }
  // Chooses a page from code, as the test's own set-up, so no check runs.
  void ClickTabQuietly(int page) { S().Pages.ActivePageIndex = page; }

  std::unique_ptr<ModalWatchdog> watchdog;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<MainWindow> window;
  QStringList shown;  // "message: ..." and "error: ..." in order (ShownBoxes.h)
};

}  // namespace tarvelo::gui::test
