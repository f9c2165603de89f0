#include "core/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

// A save or a read that fails for a reason of its own, with that reason in errno.
bool Refuse(int error) {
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

// Adds the parts of a path to what is still to walk, its first part last, so that the walk
// takes the next from the back. Empty parts and "." are left out.
void PushParts(std::vector<std::string>& parts, std::string_view text) {
  std::vector<std::string> added;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('/', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(begin, end - begin);
    if (!part.empty() && part != ".") added.emplace_back(part);
    begin = end + 1;
  }
  parts.insert(parts.end(), added.rbegin(), added.rend());
}

// The folder of "/proc/self/fd/N/...", when N is an open folder of this process, and where the
// rest of the path begins. The system's link to it names that descriptor: taken as it is, it
// leads to the folder wherever it went, and costs no descriptor more.
std::optional<std::pair<int, std::size_t>> OwnOpenFolder(std::string_view path) {
  constexpr std::string_view kOwnDescriptors = "/proc/self/fd/";
  if (!path.starts_with(kOwnDescriptors)) return std::nullopt;
  const char* begin = path.data() + kOwnDescriptors.size();
  const char* end = path.data() + path.size();
  int fd = -1;
  const auto [after, failed] = std::from_chars(begin, end, fd);
  if (failed != std::errc() || after == end || *after != '/') return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::pair(fd, static_cast<std::size_t>(after - path.data()));
}

// Walks the path one part at a time from an open folder (base, for a relative path), each part
// opened without following it. A folder is entered by its descriptor; a link is followed only
// when it is the user's or root's, as the kernel's rule for protected links in shared folders
// has it, by walking what it names from the folder it stands in (from the root for a name that
// begins with "/"); the system's own links (/proc) are followed by the system, which alone
// knows where they lead. The last part that is no link ends the walk. Whatever another user
// does to the names meanwhile, every step was checked on the very folder it then uses.
Walked Walk(int base, const std::string& path) {
  Walked walked;
  if (path.empty()) {
    walked.error = ENOENT;
    return walked;
  }
  std::vector<std::string> parts;  // what is still to walk, the next part last
  Descriptor held;
  int folder = base;
  const auto startAtRoot = [&] {
    held = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    folder = held.Get();
    return folder >= 0;
  };
  const auto fail = [&](int error) {
    walked.error = error;
    return std::move(walked);
  };
  if (const auto own = OwnOpenFolder(path)) {
    folder = own->first;
    PushParts(parts, std::string_view(path).substr(own->second));
  } else {
    if (path.front() == '/' && !startAtRoot()) return fail(errno);
    PushParts(parts, path);
  }
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    const bool last = parts.empty();
    Descriptor next(::openat(folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (next.Get() < 0) {
      if (errno != ENOENT || !last) return fail(errno);
      walked.name = part;  // a file yet to be made
      break;
    }
    if (::fstat(next.Get(), &st) != 0) return fail(errno);
    if (S_ISLNK(st.st_mode)) {
      if (st.st_uid != ::geteuid() && st.st_uid != 0) return fail(kForeignLink);
      if (++links > kMaxLinks) return fail(ELOOP);
      struct statfs fs {};
      if (::fstatfs(next.Get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
        // A link to an open file or folder (/proc/self/fd/N) leads where its text may not: to
        // a folder renamed or removed since, or to a pipe.
        if (last) {
          walked.name = part;
          walked.noFollow = 0;
          break;
        }
        held = Descriptor(::openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        folder = held.Get();
        if (folder < 0) return fail(errno);
        continue;
      }
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(next.Get(), "", target, sizeof target);
      if (n < 0) return fail(errno);
      if (n == 0) return fail(ENOENT);
      if (n == static_cast<ssize_t>(sizeof target)) return fail(ENAMETOOLONG);
      const std::string_view to(target, static_cast<std::size_t>(n));
      if (to.front() == '/' && !startAtRoot()) return fail(errno);
      PushParts(parts, to);
      continue;
    }
    if (last) {
      walked.name = part;
      break;
    }
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    held = std::move(next);
    folder = held.Get();
  }
  if (walked.name.empty()) walked.name = ".";  // the path names the folder reached itself
  walked.held = std::move(held);
  walked.folder = folder;
  return walked;
}

// Opens the path's last part with the flags, after the walk; -1 with errno.
int OpenWalked(const Walked& at, int flags) {
  if (at.error != 0) {
    errno = at.Error(EACCES);
    return -1;
  }
  const int fd = ::openat(at.folder, at.name.c_str(), flags | O_CLOEXEC | at.noFollow);
  // A link where the walk found none was put there since.
  if (fd < 0 && errno == ELOOP && at.noFollow != 0) errno = EACCES;
  return fd;
}

// Whether the file may be written. The system lets root write any file; a file that nobody
// may write is meant to stay as it is, so root is held to its bits too.
bool MayWrite(const Walked& at, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::faccessat(at.folder, at.name.c_str(), W_OK, at.StatFlags()) == 0;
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
// The file is opened in the folder the walk reached, and what was opened is checked again: the
// name may stand for another file by now.
bool WriteInPlace(const Walked& at, std::span<const std::string_view> pieces) {
  const int fd =
      ::openat(at.folder, at.name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | at.noFollow);
  if (fd < 0) return Refuse(errno == ELOOP && at.noFollow != 0 ? EPERM : errno);
  struct stat st {};
  int refused = 0;
  if (::fstat(fd, &st) != 0)
    refused = errno;
  else if (!S_ISREG(st.st_mode))
    refused = EINVAL;
  else if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    refused = EACCES;
  if (refused != 0) {
    ::close(fd);
    return Refuse(refused);
  }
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
// returns its descriptor (or -1 with errno) and its name there.
int CreateTempFile(int folder, std::string& name) {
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
    name = TemporaryFileName(random);
    const int fd =
        ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files that a save killed on its way left in the folder: those of our
// naming, of the user who saves, and older than ten minutes, so that a save running at this
// moment in another window is never touched. What cannot be removed stays.
void RemoveStaleTempFiles(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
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
void SyncFolder(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces) {
  const Walked at = Walk(AT_FDCWD, path);
  if (at.error != 0) return Refuse(at.Error(EPERM));
  struct stat old {};
  const bool exists = ::fstatat(at.folder, at.name.c_str(), &old, at.StatFlags()) == 0;
  if (!exists && errno != ENOENT) return false;
  // A link where the walk found none was put there since: it is not followed.
  if (exists && S_ISLNK(old.st_mode)) return Refuse(EPERM);
  if (exists && !S_ISREG(old.st_mode)) return Refuse(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  // The rename would replace a read-only file too; a read-only file must stay as it is.
  if (exists && !MayWrite(at, old)) return Refuse(EACCES);
  // A new file cannot take the place of one with other names: they would keep the old bytes.
  if (exists && old.st_nlink > 1) return WriteInPlace(at, pieces);

  std::string temp;
  const int fd = CreateTempFile(at.folder, temp);
  if (fd < 0) return exists && WriteInPlace(at, pieces);

  // The new file must carry the old one's owner and group: giving it away needs a right that
  // only root has, and a group the user is not in cannot be given. When it cannot, the file
  // is written in place, so that it stays its owner's.
  if (exists && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    ::close(fd);
    ::unlinkat(at.folder, temp.c_str(), 0);
    return WriteInPlace(at, pieces);
  }
  bool ok = WriteAll(fd, pieces);
  ok = ok && ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::renameat(at.folder, temp.c_str(), at.folder, at.name.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlinkat(at.folder, temp.c_str(), 0);
    return Refuse(error);
  }
  SyncFolder(at.folder);
  RemoveStaleTempFiles(at.folder);
  return true;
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
