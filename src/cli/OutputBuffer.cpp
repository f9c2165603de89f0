/*
 * Gathers output in a fixed block and hands it to write(2). Both overflow and sync go through
 * WriteHeld, and the first failure stays in error_, so later calls that hold bytes fail without
 * another write.
 */
#include "cli/OutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace tarvelo::cli {

OutputBuffer::OutputBuffer(int fd, int error) : fd_(fd), error_(error), buffer_(65536) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!WriteHeld()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int OutputBuffer::sync() { return WriteHeld() ? 0 : -1; }

bool OutputBuffer::WriteHeld() {
  const char* data = pbase();
  auto size = static_cast<std::size_t>(pptr() - pbase());
  // Resetting the pointers first leaves the bytes readable through data, and drops them even when
  // the write fails.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  while (size > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return size == 0;
}

}  // namespace tarvelo::cli
