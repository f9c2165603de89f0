#pragma once
// The end of a start-up benchmark: the program ends once its window has been painted the first
// time. Under callgrind the instructions counted up to that moment are dumped first
// ("first-paint"), so that bench/run.sh compares the start-ups without the programs' exits.

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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
        QApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace tarvelo::bench
