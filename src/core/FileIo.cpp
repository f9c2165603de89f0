#include "core/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "core/Failure.h"

namespace tarvelo {

namespace {

// The folder part of a path, for a file named relative to it: "." when there is no "/".
std::string DirName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows every symbolic link on the path, in its folders as in its last part, to the path they
// lead to, which need not exist. Only links of the user, or of root, are followed, as the
// kernel's rule for protected links in shared folders has it: a link that someone else planted
// in a folder they may write must not send a save, or a read, into another file, wherever on
// the path it stands. Such a link gives no path. A chain longer than the system's own limit is
// left as it stands; opening it fails.
std::optional<std::string> FollowLinks(const std::string& path) {
  std::vector<std::string> parts;  // what is still to walk, the next part last
  const auto push = [&parts](std::string_view text) {
    std::vector<std::string> added;
    for (std::size_t begin = 0; begin <= text.size();) {
      std::size_t end = text.find('/', begin);
      if (end == std::string_view::npos) end = text.size();
      if (end > begin) added.emplace_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    parts.insert(parts.end(), added.rbegin(), added.rend());
  };
  push(path);
  // The walked part, free of links: "" for the root, "." for the current folder.
  std::string walked = path.starts_with('/') ? "" : ".";
  int hops = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      const std::size_t slash = walked.rfind('/');
      if (walked == "." || walked == ".." || walked.ends_with("/.."))
        walked += walked == "." ? "." : "/..";
      else if (slash != std::string::npos)
        walked.erase(std::max<std::size_t>(slash, walked.front() == '.' ? 1 : 0));
      continue;
    }
    const std::string next = walked + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ++hops > 40) {
      walked = next;
      if (!S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode) && !parts.empty()) {
        // Nothing below a missing part, or a file, can be a link: the rest as it stands.
        for (auto rest = parts.rbegin(); rest != parts.rend(); ++rest) walked += "/" + *rest;
        parts.clear();
      }
      continue;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return std::nullopt;
    // The system's own links to open files and folders (/proc/self/fd/N) lead where their
    // text may not: to a folder renamed or removed since. The system follows them.
    if (next.starts_with("/proc/")) {
      walked = next;
      continue;
    }
    char target[PATH_MAX];
    const ssize_t n = ::readlink(next.c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) {
      walked = next;
      continue;
    }
    const std::string_view to(target, static_cast<std::size_t>(n));
    if (to.front() == '/') walked = "";
    push(to);
  }
  if (walked.empty()) return "/";
  return walked.starts_with("./") ? walked.substr(2) : walked;
}

// Whether the file may be written. The system lets root write any file; a file that nobody
// may write is meant to stay as it is, so root is held to its bits too.
bool MayWrite(const std::string& path, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::access(path.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, std::span<const std::string_view> pieces) {
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return true;
}

// The permissions a file gets when a program creates it with the usual 0666.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes over the file itself: the last resort when its folder takes no new file. The room for
// the new bytes is reserved before the first byte is overwritten, so that a disk too full to
// hold them fails the save while the file is still whole. A file system that cannot reserve
// room goes on without.
// Writers in place take the file's lock for the whole write, and readers wait for it, so that
// no two writes interleave and no read sees half of one. A file size limit below the new size
// fails the save before the first byte changes, as a full disk does.
bool WriteInPlace(const std::string& target, std::span<const std::string_view> pieces) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  off_t size = 0;
  for (const std::string_view piece : pieces) size += static_cast<off_t>(piece.size());
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    ::close(fd);
    errno = EFBIG;
    return false;
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
  }
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  const bool written = WriteAll(fd, pieces) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
  const int error = written ? 0 : errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

// Temporary files are named ".tarvelo-RRRRRRRR.CCCCCCCC": eight random characters, then a check
// of them. The check lets the sweep below know its own files beyond doubt (a user's
// ".film.tarvelo-backup" is none of them), and the name's fixed length fits every file
// system's limit, whatever the length of the name it will replace.
constexpr std::string_view kTempMark = ".tarvelo-";
constexpr std::size_t kTempRandom = 8;
constexpr std::size_t kTempCheck = 8;

// FNV-1a of the random part, keyed so that no plain name checks by chance.
std::string TempCheck(std::string_view random) {
  std::uint32_t hash = 2166136261u;
  for (const std::string_view text : {std::string_view("tarvelo temporary file "), random})
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  constexpr char kHex[] = "0123456789abcdef";
  std::string check(kTempCheck, '0');
  for (std::size_t i = 0; i < kTempCheck; ++i) check[i] = kHex[(hash >> (28 - 4 * i)) & 0xF];
  return check;
}

}  // namespace

std::string TemporaryFileName(std::string_view random) {
  return std::string(kTempMark) + std::string(random) + "." + TempCheck(random);
}

namespace {

bool IsTempName(std::string_view name) {
  if (name.size() != kTempMark.size() + kTempRandom + 1 + kTempCheck ||
      !name.starts_with(kTempMark) || name[kTempMark.size() + kTempRandom] != '.')
    return false;
  const std::string_view random = name.substr(kTempMark.size(), kTempRandom);
  return name.substr(kTempMark.size() + kTempRandom + 1) == TempCheck(random);
}

// Creates a new temporary file in the folder, readable and writable by its owner alone, and
// returns its descriptor (or -1 with errno) and its path.
int CreateTempFile(const std::string& folder, std::string& path) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char bytes[kTempRandom];
    std::size_t got = 0;
    while (got < sizeof bytes) {
      const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
      if (n < 0 && errno != EINTR) return -1;
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    std::string random(kTempRandom, 'x');
    for (std::size_t i = 0; i < kTempRandom; ++i) random[i] = kLetters[bytes[i] % 62];
    path = folder + "/" + TemporaryFileName(random);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files that a save killed on its way left in the folder: those of our
// naming, of the user who saves, and older than ten minutes, so that a save running at this
// moment in another window is never touched. What cannot be removed stays.
void RemoveStaleTempFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t tooOld = ::time(nullptr) - 10 * 60;
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempName(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == user && st.st_mtime < tooOld)
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// A save that fails for a reason of its own, with that reason in errno.
bool Refuse(int error) {
  errno = error;
  return false;
}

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

// Makes the rename itself durable. A folder that cannot be synced costs nothing more.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::optional<std::string> followed = FollowLinks(path);
  if (!followed) return EACCES;  // a link of someone else's
  // Not waiting for a writer keeps a pipe of that name from blocking the program.
  const int fd = ::open(followed->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

void ThrowIfReadFailed(int error, const std::string& path) {
  if (error == EFBIG) throw FileTooLarge(path);
  if (error != 0) throw InOutError(InOutErrorCode(error));
}

bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces) {
  const std::optional<std::string> followed = FollowLinks(path);
  if (!followed) return Refuse(EPERM);  // a link of someone else's
  const std::string& target = *followed;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return Refuse(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  if (!exists && errno != ENOENT) return false;
  // The rename would replace a read-only file too; a read-only file must stay as it is.
  if (exists && !MayWrite(target, old)) return Refuse(EACCES);
  // A new file cannot take the place of one with other names: they would keep the old bytes.
  if (exists && old.st_nlink > 1) return WriteInPlace(target, pieces);

  const std::string folder = DirName(target);
  std::string temp;
  const int fd = CreateTempFile(folder, temp);
  if (fd < 0) return exists && WriteInPlace(target, pieces);

  // The new file must carry the old one's owner and group: giving it away needs a right that
  // only root has, and a group the user is not in cannot be given. When it cannot, the file
  // is written in place, so that it stays its owner's.
  if (exists && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return WriteInPlace(target, pieces);
  }
  bool ok = WriteAll(fd, pieces);
  ok = ok && ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Refuse(error);
  }
  SyncFolder(folder);
  RemoveStaleTempFiles(folder);
  return true;
}

// ---- TextFileReader -------------------------------------------------------------------------

TextFileReader::TextFileReader(const std::string& path) : path_(path) {
  const std::optional<std::string> followed = FollowLinks(path);
  if (!followed) throw InOutError(InOutErrorCode(EACCES));  // a link of someone else's
  fd_ = ::open(followed->c_str(), O_RDONLY | O_CLOEXEC);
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
