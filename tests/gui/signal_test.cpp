// A signal reaches the window's close also when no descriptor was left for the signals' pipe
// as CloseOnSignal was made: a timer then watches for it. The close comes through the event
// loop, once for the signal, and never without one. (With the pipe, and the real program:
// tests/e2e/signals.sh.)

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "gui/CloseOnSignal.h"

using tarvelo::gui::CloseOnSignal;

namespace {

// Made while every descriptor the process may have is taken; they are given back once it is
// made, so that nothing after it depends on the limit. Fails the test, by the error that the
// last open met, unless the limit really was reached.
std::unique_ptr<CloseOnSignal> MadeWithNoDescriptorFree(std::function<void()> close,
                                                        int& lastError) {
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ::setrlimit(RLIMIT_NOFILE, &limited);
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  lastError = errno;
  auto made = std::make_unique<CloseOnSignal>(std::move(close));
  for (const int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  return made;
}

}  // namespace

class SignalTest : public QObject {
  Q_OBJECT

 private slots:
  void closesWithNoDescriptorForThePipe_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void closesWithNoDescriptorForThePipe() {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks open files (the vptr check reads the process's maps): with no
    // descriptor free they fail before the program's code runs.
    QSKIP("the sanitizers need descriptors of their own");
#endif
    QFETCH(int, signal);
    int closes = 0, lastError = 0;
    const auto closeOnSignal = MadeWithNoDescriptorFree([&] { ++closes; }, lastError);
    QCOMPARE(lastError, EMFILE);

    QTest::qWait(300);  // three of the timer's looks, with no signal
    QCOMPARE(closes, 0);
    std::raise(signal);
    QCOMPARE(closes, 0);  // not from the handler itself
    QVERIFY(QTest::qWaitFor([&] { return closes > 0; }, 5000));
    QTest::qWait(300);
    QCOMPARE(closes, 1);
  }
};

QTEST_MAIN(SignalTest)
#include "signal_test.moc"
