#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "storage/Failure.h"
#include "storage/FileIo.h"
#include "storage/PathWalk.h"

namespace tarvelo {

using detail::kForeignLink;
using detail::OpenWalked;
using detail::Walk;
using detail::Walked;

namespace {

// Waits, a few seconds at the most, while a save writes the file in place (WriteInPlace holds
// its lock), then holds a shared lock until the descriptor is closed, so that the read sees the
// whole text before or after a write. A lock that another program keeps longer does not keep
// the file from being read.
void WaitForWriters(int fd) {
  for (int tries = 0; tries < 500; ++tries) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::usleep(10000);
  }
}

}  // namespace

bool IsExistingFile(const std::string& path) {
  const Walked at = Walk(AT_FDCWD, path);
  if (at.error == kForeignLink) return true;
  struct stat st {};
  return at.error == 0 && ::fstatat(at.folder, at.name.c_str(), &st, at.StatFlags()) == 0 &&
         S_ISREG(st.st_mode);
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Not waiting for a writer keeps a pipe of that name from blocking the program.
  const int fd = OpenWalked(Walk(AT_FDCWD, path), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0)
    error = errno;
  else if (!S_ISREG(st.st_mode))
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
    error = EFBIG;  // refused before a byte is read
  if (error == 0) WaitForWriters(fd);
  if (error == 0) {
    // Room for the size seen and one byte more, which shows a file that grew meanwhile.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    error = ReadAll(fd, bytes);
  }
  ::close(fd);
  return error;
}

// Reads to the end rather than to a size seen before, in case the file grows meanwhile. The
// first read fills the room that bytes already has, if any.
int ReadAll(int fd, std::string& bytes) {
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size())
      bytes.resize(std::min(kMaxFileSize + 1, std::max<std::size_t>(4096, bytes.size() * 2)));
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes.clear();
      return error;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > kMaxFileSize) {
      bytes.clear();
      bytes.shrink_to_fit();
      return EFBIG;
    }
  }
  bytes.resize(used);
  return 0;
}

int OpenForReading(const std::string& path) { return OpenWalked(Walk(AT_FDCWD, path), O_RDONLY); }

int FilesIn(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  const int fd = OpenWalked(Walk(AT_FDCWD, folder), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  const int notFolder = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (notFolder != 0) {
    ::close(fd);
    return notFolder;
  }
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    bool file = S_ISREG(st.st_mode);
    if (S_ISLNK(st.st_mode)) {
      const Walked at = Walk(::dirfd(dir), entry->d_name);
      struct stat to {};
      file = at.error == kForeignLink ||
             (at.error == 0 && ::fstatat(at.folder, at.name.c_str(), &to, at.StatFlags()) == 0 &&
              S_ISREG(to.st_mode));
    }
    if (file) names.emplace_back(name);
  }
  ::closedir(dir);
  if (error != 0) names.clear();
  return error;
}

void ThrowIfReadFailed(int error, const std::string& path) {
  if (error == EFBIG) throw FileTooLarge(path);
  if (error != 0) throw InOutError(InOutErrorCode(error));
}

// ---- TextFileReader -------------------------------------------------------------------------

TextFileReader::TextFileReader(const std::string& path) : path_(path) {
  fd_ = OpenWalked(Walk(AT_FDCWD, path), O_RDONLY);
  if (fd_ < 0) throw InOutError(InOutErrorCode(errno));
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) {
    ::close(fd_);
    throw FileTooLarge(path);
  }
  buffer_.resize(64 * 1024);
}

TextFileReader TextFileReader::OfText(std::string bytes) {
  TextFileReader reader;
  reader.len_ = bytes.size();
  reader.buffer_ = std::move(bytes);
  reader.atEnd_ = true;  // nothing more to read than what is in the buffer
  return reader;
}

TextFileReader::TextFileReader(TextFileReader&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      total_(other.total_),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      len_(other.len_),
      atEnd_(other.atEnd_) {}

TextFileReader::~TextFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::Fill() {
  if (atEnd_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw InOutError(InOutErrorCode(errno));
    }
    total_ += static_cast<std::size_t>(n);
    if (total_ > kMaxFileSize) throw FileTooLarge(path_);  // a file that grew, or a device
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    atEnd_ = n == 0;
    return !atEnd_;
  }
}

std::string TextFileReader::ReadLine() {
  std::string line;
  for (;;) {
    if (pos_ == len_ && !Fill()) return line;
    const char* begin = buffer_.data() + pos_;
    const char* end = buffer_.data() + len_;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', len_ - pos_));
    const char* stop = lf ? lf : end;
    for (const char* p = begin; p < stop;) {
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
      const char* part = cr ? cr : stop;
      line.append(p, part);
      p = cr ? cr + 1 : stop;
    }
    pos_ = static_cast<std::size_t>((lf ? lf + 1 : end) - buffer_.data());
    if (lf) return line;
  }
}

}  // namespace tarvelo
