/*
 * Copies a stream in pieces of up to 64 KiB into a new temporary file, and reports a failure to
 * create, write or read as InOutError.
 */
#include "Spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "Failure.h"

namespace tarvelo::cli {

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

Spool::Spool(std::istream& in) {
  std::error_code ignored;
  std::string pattern =
      (std::filesystem::temp_directory_path(ignored) / "tarvelo-calc-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw InOutError(InOutErrorCode(errno));
  path_ = pattern;

  char buffer[65536];
  bool ok = true;
  while (ok && in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and ends the loop; gcount still gives its bytes, so the
    // tail is written too.
    ok = WriteAll(fd, buffer, static_cast<std::size_t>(in.gcount()));
  }
  const int error = ok ? 0 : errno;
  ::close(fd);
  // The destructor does not run when the constructor throws, so the file must be removed here.
  if (!ok || in.bad()) {
    ::unlink(path_.c_str());
    throw InOutError(InOutErrorCode(ok ? EIO : error));
  }
}

Spool::~Spool() {
  ::unlink(path_.c_str());
}

}  // namespace tarvelo::cli
