#pragma once
// The walk that every file operation takes to its file (see FileIo.h): one part of the path at a
// time from an open folder, each part opened without following it, a link followed only when it
// is the user's own or root's. What the reads and the save share.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace tarvelo::detail {

// A save or a read that fails for a reason of its own, with that reason in errno.
inline bool Refuse(int error) {
  errno = error;
  return false;
}

// A descriptor that closes itself, keeping errno as it was.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }

 private:
  void Close() {
    if (fd_ < 0) return;
    const int error = errno;
    ::close(fd_);
    errno = error;
  }

  int fd_ = -1;
};

// A walk's own failure: a link that someone else planted stands on the path.
constexpr int kForeignLink = -1;

// As many links as the system follows on one path.
constexpr int kMaxLinks = 40;

// Where a walk ended: the folder that holds the path's last part, open, and that part's name in
// it, which need not exist yet.
struct Walked {
  int error = 0;    // 0, kForeignLink, or the errno of the step that failed
  Descriptor held;  // the folder, when the walk opened it
  int folder = -1;  // held's descriptor, or one of the caller's
  std::string name;
  // Added to every open of the last part: a link found there after the walk, which nobody
  // checked, is not followed. None for a link of the system's own, which the system follows.
  int noFollow = O_NOFOLLOW;

  int StatFlags() const { return noFollow != 0 ? AT_SYMLINK_NOFOLLOW : 0; }
  // The errno of a failure, a foreign link taken as the error given.
  int Error(int forForeignLink) const { return error == kForeignLink ? forForeignLink : error; }
};

// Walks the path one part at a time from an open folder (base, for a relative path, AT_FDCWD for
// the current one) to the folder that holds its last part.
Walked Walk(int base, const std::string& path);

// Opens the path's last part with the flags, after the walk; -1 with errno.
int OpenWalked(const Walked& at, int flags);

}  // namespace tarvelo::detail
