#pragma once
// A main window of its own for each test, in a folder of its own, on the offscreen platform.
// Message boxes and file dialogs go to a recorder, so no test waits on a modal box.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "ResultTexts.h"
#include "ShownBoxes.h"
#include "gui/MainWindow.h"

namespace tarvelo::gui::test {

inline const QString kNoRate = QString::fromStdString(tarvelo::test::kNoRate);

class WindowFixture {
 public:
  // Call from the test class's init() and cleanup().
  bool Open() {
    folder = std::make_unique<QTemporaryDir>();
    if (!QDir::setCurrent(folder->path())) return false;
    window = std::make_unique<MainWindow>();
    shown.clear();
    window->SetSeams({RecordBoxes(), [](bool) { return std::optional<std::string>(); }});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    window->activateWindow();
    return true;
  }
  void Close() {
    window.reset();
    folder.reset();
  }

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
  int PageInFront() {
    QWidget* sheet = Pages()->currentWidget();
    return sheet ? sheet->objectName().mid(QString("TabSheet").size()).toInt() - 1 : -1;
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

  // A click on the tab with that caption.
  void ClickTab(const QString& caption) {
    QTabBar* bar = Pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i) && bar->tabText(i) == caption)
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
  }
  // Chooses a page from code, as the test's own set-up, so no check runs.
  void ClickTabQuietly(int page) { S().PageControl1.ActivePageIndex = page; }

  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<MainWindow> window;
  QStringList shown;  // "message: ..." and "error: ..." in order (ShownBoxes.h)
};

}  // namespace tarvelo::gui::test
