#pragma once
// A shared folder under attack. In a sticky folder that everybody may write, another user keeps
// a folder of theirs, "real", and a link of theirs to the user's private folder, "swap", and
// exchanges the two names without pause; inside "real" they exchange a file of theirs and a
// link of theirs to the user's private file of the same name. Meanwhile the user works through
// shared/m/real. Whatever the program does there, it must not change or show the private
// files, and may write into the attacker's real folder only.
//
// Both users are made by their numbers, which needs root; each runs in a process of its own.
// The attacker stops when told, and after a bounded time and number of swaps in any case.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace tarvelo::test {

// The marks of the user's private files: no read through the shared folder may show them.
constexpr std::string_view kPrivateRate = "4242";
constexpr std::string_view kPrivateSize = "88888";

// The rounds of the user's work under attack: for two seconds, or on a machine too busy to do
// a few hundred rounds in that time until it did them, up to eight seconds; never more than
// fifty thousand.
class Rounds {
 public:
  // Whether another round begins, and its number from 0.
  bool Next(int& round) {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (done_ >= 50000 || elapsed >= std::chrono::seconds(8) ||
        (elapsed >= std::chrono::seconds(2) && done_ >= 300))
      return false;
    round = done_++;
    return true;
  }
  int Done() const { return done_; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int done_ = 0;
};

class LinkSwap {
 public:
  static constexpr uid_t kUser = 4021, kAttacker = 4022;
  // The attacker's own file in the real folder, which the user saves in place, and the name it
  // is exchanged with: a link to the user's private file of the same name.
  static constexpr std::string_view kTheirs = "theirs.Tvl", kBait = "bait";
  static constexpr std::string_view kTheirsAtStart = "VideoRate=1000";  // a line of it at first

  // The user's private folder holds a file of each name, and theirs.Tvl.
  explicit LinkSwap(std::initializer_list<std::string_view> names)
      : names_(names.begin(), names.end()) {
    names_.emplace(kTheirs);
    ::chmod(root_.Path().c_str(), 0755);
    Folder(Home(), 0, 0755);
    Folder(Private(), kUser, 0711);
    for (const std::string& name : names_) {
      const std::string path = Private() + "/" + name;
      WriteBytes(path, std::string("; a private note\r\n[Calculate]\r\nVideoRate=") +
                           std::string(kPrivateRate) +
                           "\r\nSoundRate=128\r\nTotalTime=90\r\nActualFileSize=" +
                           std::string(kPrivateSize) + "\r\n");
      Own(path, kUser, 0600);
    }
    Folder(root_.Path("shared"), 0, 01777);
    Folder(Mine(), kAttacker, 0755);
    Folder(Mine() + "/real", kAttacker, 0777);
    Link(Private(), Mine() + "/swap");
    WriteBytes(Shared(kTheirs), "[Calculate]\r\n" + std::string(kTheirsAtStart) +
                                    "\r\nSoundRate=128\r\nTotalTime=90\r\n");
    Own(Shared(kTheirs), kAttacker, 0666);
    Link(Private() + "/" + std::string(kTheirs), Shared(kBait));
    before_ = Outside();
  }
  ~LinkSwap() { Stop(); }
  LinkSwap(const LinkSwap&) = delete;
  LinkSwap& operator=(const LinkSwap&) = delete;

  // The path by which the user names the real folder, or a file in it.
  std::string Shared(std::string_view name = {}) const {
    return Mine() + "/real" + (name.empty() ? "" : "/" + std::string(name));
  }
  std::string Mine() const { return root_.Path("shared/m"); }

  // The attacker begins.
  void Start() {
    control_ = static_cast<Control*>(::mmap(nullptr, sizeof(Control), PROT_READ | PROT_WRITE,
                                            MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (control_ == MAP_FAILED) {
      control_ = nullptr;
      return;
    }
    new (control_) Control();
    attacker_ = ::fork();
    if (attacker_ != 0) return;
    if (!BecomeUser(kAttacker)) ::_exit(1);
    const int mine = ::open(Mine().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int real = ::open(Shared().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    long swaps = 0;
    while (!control_->stop.load() && swaps < 1'000'000'000L) {
      ::renameat2(mine, "real", mine, "swap", RENAME_EXCHANGE);
      ::renameat2(real, kTheirs.data(), real, kBait.data(), RENAME_EXCHANGE);
      if (++swaps % 1024 == 0 && std::chrono::steady_clock::now() > giveUp) break;
    }
    control_->swaps.store(swaps);
    ::_exit(0);
  }

  // Ends the attacker; the number of exchanges it made.
  long Stop() {
    if (attacker_ <= 0) return 0;
    control_->stop.store(true);
    ::waitpid(std::exchange(attacker_, -1), nullptr, 0);
    const long swaps = control_->swaps.load();
    ::munmap(control_, sizeof(Control));
    control_ = nullptr;
    return swaps;
  }

  // Runs the work in a child process as the user, with the usual umask, and returns what the
  // work wrote into its report; nothing when the child did not end normally.
  static std::optional<std::string> AsUser(const std::function<void(std::string&)>& work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      if (!BecomeUser(kUser) || ::chdir("/") != 0) ::_exit(1);
      ::umask(022);
      std::string report;
      work(report);
      for (std::string_view rest = report; !rest.empty();) {
        const ssize_t n = ::write(pipe[1], rest.data(), rest.size());
        if (n <= 0) ::_exit(1);
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      ::_exit(0);
    }
    ::close(pipe[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return std::nullopt;
    return report;
  }

  // What changed outside the attacker's folders, one line for each path; empty when nothing did.
  std::string ChangedOutside() const {
    std::string changes;
    const std::map<std::string, std::string> after = Outside();
    for (const auto& [path, was] : before_) {
      const auto now = after.find(path);
      if (now == after.end())
        changes += path + ": gone\n";
      else if (now->second != was)
        changes += path + ": " + was + " -> " + now->second + "\n";
    }
    for (const auto& [path, now] : after)
      if (!before_.contains(path)) changes += path + ": new, " + now + "\n";
    return changes;
  }

  // The attacker's folders hold what the attacker put there, swapped or not, and in the real
  // folder only the files the user named; one line for each thing that is not so.
  std::string StrangeInMine() const {
    std::string strange;
    const std::string real = RealFolder();
    if (real.empty()) return "no real folder among " + Mine() + "'s two names\n";
    const std::string link = Mine() + (real.ends_with("/real") ? "/swap" : "/real");
    if (!IsLinkTo(link, Private())) strange += link + " is not the attacker's link\n";
    std::set<std::string> names;
    for (const std::string& name : NamesIn(real)) names.insert(name);
    for (const std::string& name : names)
      if (!names_.contains(name) && name != kBait) strange += real + "/" + name + " is new\n";
    const std::string theirs = TheirFile();
    const std::string bait = theirs.ends_with(kTheirs) ? std::string(kBait) : std::string(kTheirs);
    if (!IsLinkTo(real + "/" + bait, Private() + "/" + std::string(kTheirs)))
      strange += real + "/" + bait + " is not the attacker's link\n";
    struct stat st {};
    if (theirs.empty() || ::lstat(theirs.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != kAttacker || (st.st_mode & 07777) != 0666)
      strange += "the attacker's file is not as it was\n";
    return strange;
  }

  // Temporary files of a save anywhere in the layout.
  std::string TemporaryFilesLeft() const {
    std::string left;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.Path(), error))
      if (entry.path().filename().string().starts_with(".tarvelo-"))
        left += entry.path().string() + "\n";
    return left;
  }

  // The attacker's real folder, by the name it has now; empty when neither name is a folder.
  std::string RealFolder() const {
    for (const char* name : {"/real", "/swap"}) {
      struct stat st {};
      if (::lstat((Mine() + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Mine() + name;
    }
    return {};
  }

  // What a file of the real folder holds; nothing when it is not there.
  std::optional<std::string> InReal(std::string_view name) const {
    const std::string path = RealFolder() + "/" + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ReadBytes(path);
  }

  // The attacker's file, by the name it has now.
  std::string TheirFile() const {
    for (const std::string_view name : {kTheirs, kBait}) {
      const std::string path = RealFolder() + "/" + std::string(name);
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
  }

 private:
  struct Control {
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
  };

  static bool BecomeUser(uid_t user) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
           ::setresuid(user, user, user) == 0;
  }

  std::string Home() const { return root_.Path("home"); }
  std::string Private() const { return Home() + "/vdir"; }

  static void Own(const std::string& path, uid_t user, mode_t mode) {
    ::lchown(path.c_str(), user, user);
    ::chmod(path.c_str(), mode);
  }
  static void Folder(const std::string& path, uid_t user, mode_t mode) {
    ::mkdir(path.c_str(), 0700);
    Own(path, user, mode);
  }
  static void Link(const std::string& to, const std::string& path) {
    ::symlink(to.c_str(), path.c_str());
    ::lchown(path.c_str(), kAttacker, kAttacker);
  }

  static bool IsLinkTo(const std::string& path, const std::string& to) {
    struct stat st {};
    std::error_code error;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid == kAttacker &&
           std::filesystem::read_symlink(path, error).string() == to;
  }

  static std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Every path of the layout outside the attacker's folders, with its type, owner, mode,
  // identity, times of change and bytes (or a link's text).
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> paths;
    std::function<void(const std::string&)> add = [&](const std::string& path) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) return;
      std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                         std::to_string(st.st_gid) + " inode " + std::to_string(st.st_ino) +
                         " changed " + std::to_string(st.st_mtim.tv_sec) + "." +
                         std::to_string(st.st_mtim.tv_nsec);
      std::error_code error;
      if (S_ISREG(st.st_mode)) text += " [" + ReadBytes(path) + "]";
      if (S_ISLNK(st.st_mode)) text += " -> " + std::filesystem::read_symlink(path, error).string();
      paths[path] = text;
      if (S_ISDIR(st.st_mode) && path != Mine())
        for (const std::string& name : NamesIn(path)) add(path + "/" + name);
    };
    add(root_.Path());
    paths.erase(Mine());  // its time of change is the attacker's
    return paths;
  }

  TempFolder root_;
  std::set<std::string> names_;
  std::map<std::string, std::string> before_;
  Control* control_ = nullptr;
  pid_t attacker_ = -1;
};

// What every attack must leave: nothing changed outside the user's folders, nothing strange in
// the user's own, no temporary file of a save.
inline void ExpectNothingEscaped(const LinkSwap& swap) {
  EXPECT_EQ(swap.ChangedOutside(), "");
  EXPECT_EQ(swap.StrangeInMine(), "");
  EXPECT_EQ(swap.TemporaryFilesLeft(), "");
}

// That the file of the real folder (or the attacker's own file, kTheirs) holds what the last
// write that succeeded wrote there, or, without one, does not exist.
inline void ExpectLastWrite(LinkSwap& swap, std::string_view name, const std::string& last) {
  const std::optional<std::string> bytes =
      name == LinkSwap::kTheirs ? std::optional(ReadBytes(swap.TheirFile())) : swap.InReal(name);
  if (last.empty()) {
    EXPECT_EQ(bytes, std::nullopt) << name << " was written without a write that succeeded";
    return;
  }
  ASSERT_TRUE(bytes) << name;
  EXPECT_NE(bytes->find(last + "\r\n"), std::string::npos) << name << ": " << *bytes;
}

}  // namespace tarvelo::test
