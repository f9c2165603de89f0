#include "storage/PathWalk.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvelo::detail {

namespace {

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
}  // namespace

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
  // The path names the folder reached itself: ".". (Appended, not assigned: GCC 12 warns falsely
  // of an overlapping copy for the assignment of a literal here.)
  if (walked.name.empty()) walked.name.push_back('.');
  walked.held = std::move(held);
  walked.folder = folder;
  return walked;
}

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

}  // namespace tarvelo::detail
