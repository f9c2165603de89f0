// The window natively on a Wayland compositor, as tests/e2e/wayland.sh starts it: shown once
// the compositor has configured and shown its surface; the example's rates and time typed,
// Calculate, a click on the option line and the clipboard read back through the toolkit's
// Wayland clipboard; closed, and Config.ini written in the folder it started in. Keys and
// clicks go to the widgets from inside the program: the headless compositor has no input of
// its own to send. Prints "wayland session: 1 passed, 0 failed" or the first failure.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "gui/Look.h"
#include "gui/MainWindow.h"

// Qt 6.4's Wayland platform never frees the clipboard's data, nor the seat's objects that hold
// it, and the stacks of those blocks end in Qt's own code, where no suppression can tell them
// from ours: the leak check is off for this driver. The real program's run in wayland.sh is
// checked, with the system libraries' leaks suppressed (scripts/lsan.supp).
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

int Fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "FAIL: %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qPrintable(detail));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != "wayland")
    return Fail("not on the Wayland platform", QGuiApplication::platformName());
  tarvelo::gui::ApplyLook(app);
  {
    tarvelo::gui::MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
      return Fail("the compositor did not show the window");
    const auto type = [&](const char* box, const char* text) {
      QTest::keyClicks(window.ControlAs<QComboBox>(box).lineEdit(), text);
    };
    type("EdtVidRate", "1500");
    type("SoundRate", "128");
    type("EdtTime", "90");
    QTest::mouseClick(&window.ControlAs<QPushButton>("Button1"), Qt::LeftButton);
    const QString total = window.ControlAs<QLineEdit>("Edit11").text();
    if (total != "1114 Mb") return Fail("the total size after Calculate", total);
    QTest::mouseClick(&window.ControlAs<QLineEdit>("EdtCLI"), Qt::LeftButton);
    const QString line = QGuiApplication::clipboard()->text();
    if (line != "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5")
      return Fail("the clipboard after a click on the option line", line);
    window.close();
  }
  QFile config("Config.ini");
  if (!config.open(QIODevice::ReadOnly)) return Fail("no Config.ini after the close");
  if (!config.readAll().contains("VideoRate=1500\r\n"))
    return Fail("Config.ini lacks VideoRate=1500");
  std::puts("wayland session: 1 passed, 0 failed");
  return 0;
}
