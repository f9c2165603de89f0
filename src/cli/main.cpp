#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "cli/App.h"
#include "cli/OutputBuffer.h"

namespace {

// Opens /dev/null on a standard descriptor that is closed, so that no file the program opens
// later takes its number and receives what is meant for it; returns whether it was closed.
bool OpenNullIfClosed(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0 && null != fd) {
    ::dup2(null, fd);
    ::close(null);
  }
  return true;
}

// A reader that goes away ends the program quietly, as it ends other command-line tools, also
// when the signal came in ignored or blocked.
void DefaultSigpipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  DefaultSigpipe();
  // A file size limit makes a write fail with EFBIG, reported as any failed write, instead of
  // ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  tarvelo::cli::Startup startup;
  startup.stdinClosed = OpenNullIfClosed(STDIN_FILENO);  // in order: each takes its own number
  const bool stdoutClosed = OpenNullIfClosed(STDOUT_FILENO);
  OpenNullIfClosed(STDERR_FILENO);

  std::ios::sync_with_stdio(false);
  // A standard output closed at start is output lost: its first write fails.
  tarvelo::cli::OutputBuffer stdoutBuffer(STDOUT_FILENO, stdoutClosed ? EBADF : 0);
  std::ostream out(&stdoutBuffer);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return tarvelo::cli::Run(args, std::cin, out, std::cerr, startup);
  } catch (const std::bad_alloc&) {  // beyond a calculation, which reports it as its own stop
    std::cerr << "tarvelo-calc: out of memory\n";
    return 1;
  }
}
