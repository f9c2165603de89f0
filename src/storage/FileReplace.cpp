#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "storage/FileIo.h"
#include "storage/PathWalk.h"

namespace tarvelo {

using detail::Refuse;
using detail::Walk;
using detail::Walked;

namespace {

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

// Makes the rename itself durable. A folder that cannot be synced costs nothing more.
void SyncFolder(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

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

}  // namespace tarvelo
