// A save killed at any moment leaves Config.ini as it was before that save or as the save
// meant it, never torn: a helper program writes it on close again and again, alternating
// between two contents, and is killed with SIGKILL after a random delay, hundreds of times.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "RecordingOps.h"
#include "SkipMarks.h"

namespace tarvelo::test {
namespace {

constexpr int kKills = 300;

// What Config.ini holds after a close with the given video rate, when start-up loaded the
// given file: the helper does the same.
std::string ContentAfterClose(const std::string& loaded, const char* rate) {
  TempFolder folder;
  WriteBytes(folder.Path("Config.ini"), loaded);
  RecordingOps ops;
  TForm1 form(ops);
  CreateIn(form, folder.Path());
  form.State().EdtVidRate.Text = rate;
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, std::vector<std::string>{});
  return ReadBytes(folder.Path("Config.ini"));
}

// Starts the helper in the folder and returns once its start-up is done and its saves begin.
pid_t StartSaver(const std::string& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, ready[0]);
  const char* argv[] = {TARVELO_CONFIG_SAVER, folder.c_str(), "700", "1500", nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, TARVELO_CONFIG_SAVER, &actions, nullptr,
                                  const_cast<char* const*>(argv), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  char byte = 0;
  const bool started = error == 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  EXPECT_TRUE(started) << "cannot start " << TARVELO_CONFIG_SAVER;
  return error == 0 ? pid : -1;
}

// How long one close takes here, from a few timed ones.
std::chrono::microseconds TimeOfAClose(const std::string& loaded) {
  TempFolder folder;
  WriteBytes(folder.Path("Config.ini"), loaded);
  RecordingOps ops;
  TForm1 form(ops);
  CreateIn(form, folder.Path());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) form.RunEvent(&TForm1::FormClose);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start) /
         5;
}

TEST(KillTest, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  SKIP_IN_QUICK_LOOP();
  // A file of some size, so that a good share of the kills land inside a write.
  std::string notes = "; kept by hand\r\n[Notes]\r\n";
  for (int i = 0; i < 2000; ++i)
    notes += "line" + std::to_string(i) + "=" + std::string(50, 'n') + "\r\n";
  const std::string withRate1500 = ContentAfterClose(notes, "1500");
  const std::string withRate700 = ContentAfterClose(withRate1500, "700");
  ASSERT_EQ(ContentAfterClose(withRate700, "1500"), withRate1500)
      << "a close changes only the rate";
  ASSERT_NE(withRate700, withRate1500);

  TempFolder folder;
  const std::string config = folder.Path("Config.ini");
  WriteBytes(config, withRate1500);
  std::mt19937 random(std::random_device{}());
  // Kills spread over the first two saves, so that they fall at every step of one.
  const auto saveTime = TimeOfAClose(withRate1500);
  std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 2 * saveTime.count()));
  int torn = 0, leftovers = 0, changes = 0;
  std::string last = withRate1500;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t pid = StartSaver(folder.Path());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper ended by itself, status " << status;

    const std::string now = ReadBytes(config);
    if (now != withRate1500 && now != withRate700) ++torn;
    if (now != last) ++changes;
    last = now;
    // A kill between making the temporary file and renaming it leaves that file behind (the
    // killed program cannot remove it); it never takes the place of Config.ini.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename() == "Config.ini") continue;
      ++leftovers;
      std::filesystem::remove(entry.path());
    }
  }
  EXPECT_EQ(torn, 0) << "of " << kKills << " kills";
  // Both kinds of moment were hit: inside a write, and after a save had finished.
  EXPECT_GT(leftovers, 0) << "no kill came inside a write";
  EXPECT_GT(changes, 0) << "no kill came after a finished save";
  std::cout << "kills: " << kKills << ", torn files: " << torn
            << ", kills inside a write (temporary file left): " << leftovers
            << ", kills after which the content had changed: " << changes << "\n";
  RecordProperty("kills", kKills);
  RecordProperty("torn", torn);
  RecordProperty("inside_a_write", leftovers);
}

}  // namespace
}  // namespace tarvelo::test
