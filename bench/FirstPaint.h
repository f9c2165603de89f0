#pragma once
// The end of a start-up benchmark: the program ends once its window has been painted the first
// time. Under callgrind the instructions counted up to that moment are dumped first
// ("first-paint"), so that bench/run.sh compares the start-ups without the programs' exits.
//
// With SETTLE_MS=N in the environment the program goes on for N milliseconds after that paint
// (what it leaves to idle time is done by then) and prints its peak memory at the paint and at
// its end: "peak-kib PAINT END".

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tarvelo::bench {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // After the paint event has been handled and its picture handed to the platform.
      QTimer::singleShot(0, qApp, [] {
        CALLGRIND_DUMP_STATS_AT("first-paint");
        const int settle = qEnvironmentVariableIntValue("SETTLE_MS");
        // exit(), unlike quit(), closes no window: what a program does when its window is
        // closed (Tarvelo writes Config.ini) is not part of its start.
        if (settle <= 0) return QApplication::exit(0);
        QTimer::singleShot(settle, qApp, [atPaint = Peak()] {
          std::printf("peak-kib %s %s\n", qPrintable(atPaint), qPrintable(Peak()));
          QApplication::exit(0);
        });
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static QString Peak() {  // in KiB; read without a regular expression, whose JIT takes memory
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front();
    return "0";
  }

  bool seen_ = false;
};

}  // namespace tarvelo::bench
