#pragma once
// Standard output as a stream buffer over its file descriptor, which keeps the system's reason
// when a write fails: the stream goes bad, and Error() tells why ("No space left on device").

#include <streambuf>
#include <vector>

namespace tarvelo::cli {

class OutputBuffer final : public std::streambuf {
 public:
  // error: the reason to fail every write with from the start, as EBADF for a descriptor that
  // was closed when the program started; 0 for none. The buffer holds 64 KiB and is written
  // out when it is full and on flush, never by the destructor: the owner flushes.
  explicit OutputBuffer(int fd, int error = 0);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // The errno of the write that failed, or 0. After a failure nothing more is written.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes what the buffer holds, to the end unless a write fails; empties the buffer either
  // way. Returns whether all of it was written.
  bool WriteHeld();

  int fd_;
  int error_;
  std::vector<char> buffer_;
};

}  // namespace tarvelo::cli
