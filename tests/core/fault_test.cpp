// Saves and loads when the system works against them: a file size limit or a full disk in the
// middle of a save, a folder that turns read-only while the program runs, and a calculation
// file that becomes a folder between the file dialog and the command.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "FileFixture.h"
#include "SkipMarks.h"
#include "core/CalcFiles.h"

namespace tarvelo::test {
namespace {

using Log = std::vector<std::string>;
using Names = std::vector<std::string>;

// A Config.ini that the program loads at start-up, with more lines of its own than a save of
// the calculation adds.
const std::string kConfig =
    "[Calculate]\r\nVideoRate=1500\r\n[Notes]\r\n" + std::string(20000, 'n') + "\r\n";

// A form started in a folder of its own that holds kConfig.
class RunningForm : public testing::Test {
 protected:
  RunningForm() {
    WriteBytes(config, kConfig);
    CreateIn(form, folder.Path());
    form.State().EdtVidRate.Text = "700";  // so that a save would change the file
  }
  void Close() { form.RunEvent(&TForm1::FormClose); }
  // Closes while the folder takes no new file, then gives the folder its rights back.
  void CloseInReadOnlyFolder() {
    ::chmod(folder.Path().c_str(), 0555);
    Close();
    ::chmod(folder.Path().c_str(), 0755);
  }
  Log Failed() const { return Log{"error: Unable to write to " + config + "."}; }

  TempFolder folder;
  const std::string config = folder.Path("Config.ini");
  RecordingOps ops;
  TForm1 form{ops};
};

// ---- No room for the new file ----------------------------------------------------------------

// The file size limit stops a write half-way, for root too.
TEST_F(RunningForm, FileSizeLimitDuringTheCloseKeepsTheOldConfig) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = kConfig.size() / 2;
  ::setrlimit(RLIMIT_FSIZE, &limited);
  Close();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(ops.log, Failed());
  EXPECT_EQ(ReadBytes(config), kConfig);
  EXPECT_EQ(folder.EntryCount(), 1u) << "the temporary file is removed";
}

// A small file system of its own, which full_disk.sh mounts and names in TARVELO_FULL_DISK,
// with the former Config.ini in a folder on it; without it (no right to mount) the tests skip.
class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* mounted = std::getenv("TARVELO_FULL_DISK");
    if (!mounted) GTEST_SKIP() << "needs a small file system: run through full_disk.sh";
    disk = mounted;
    folder = disk + "/run";
    config = folder + "/Config.ini";
    std::filesystem::create_directory(folder);
    WriteBytes(config, kConfig);
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  std::string disk, folder, config;
};

TEST_F(FullDiskTest, FullDiskDuringTheCloseKeepsTheOldConfig) {
  // Fill what is left of the disk.
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  const auto removeFiller = [&] { std::filesystem::remove(disk + "/filler"); };

  RecordingOps ops;
  TForm1 form(ops);
  CreateIn(form, folder);
  EXPECT_EQ(form.State().EdtVidRate.Text(), "1500");
  form.State().EdtVidRate.Text = "700";
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{"error: Unable to write to " + config + "."});
  EXPECT_EQ(ReadBytes(config), kConfig);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);

  // With room again, the same close goes through.
  removeFiller();
  ops.log.clear();
  form.RunEvent(&TForm1::FormClose);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_TRUE(ReadBytes(config).starts_with("[Calculate]\r\nVideoRate=700\r\n"));
}

// No room for a new file at all (no free inode) and no room for more bytes either: the folder
// refuses the temporary file, and the file itself cannot take the longer text.
TEST_F(FullDiskTest, FullDiskWithoutRoomForANewFileKeepsTheOldConfig) {
  RecordingOps ops;
  TForm1 form(ops);
  CreateIn(form, folder);
  form.State().CmBxSource.Text = std::string(9000, 's');  // more than the file has room for

  // Take every free inode, then every free byte.
  const std::string fillers = disk + "/fillers";
  std::filesystem::create_directory(fillers);
  for (int i = 0; std::ofstream(fillers + "/" + std::to_string(i)).good(); ++i) {
  }
  {
    std::ofstream filler(fillers + "/0", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  form.RunEvent(&TForm1::FormClose);
  std::filesystem::remove_all(fillers);
  EXPECT_EQ(ops.log, Log{"error: Unable to write to " + config + "."});
  EXPECT_EQ(ReadBytes(config), kConfig);
}

// ---- No descriptors to spare ---------------------------------------------------------------

// The window keeps one descriptor in reserve and gives it up for its close: with that one free
// and no other, the close still reads and writes Config.ini, in the start folder it holds open.
// The sanitizers' own checks need descriptors of their own, so not under them.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(RunningForm, OneFreeDescriptorIsEnoughForTheClose) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers take descriptors of their own";
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limited), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  const int error = errno;
  ::close(taken.back());
  taken.pop_back();
  Close();
  for (const int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(error, EMFILE);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_TRUE(ReadBytes(config).starts_with("[Calculate]\r\nVideoRate=700\r\n"));
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// ---- A folder that turns read-only while the program runs --------------------------------------
// Root writes anything, so these run as an ordinary user (core_permissions_as_ordinary_user).

TEST_F(RunningForm, ReadOnlyFolderAndFileKeepTheOldConfig) {
  SKIP_FOR_ROOT();
  ::chmod(config.c_str(), 0444);
  CloseInReadOnlyFolder();
  EXPECT_EQ(ops.log, Failed());
  EXPECT_EQ(ReadBytes(config), kConfig);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// The folder takes no new file, but Config.ini itself may still be written: it is, in place.
TEST_F(RunningForm, ReadOnlyFolderWithAWritableConfigIsWrittenInPlace) {
  SKIP_FOR_ROOT();
  CloseInReadOnlyFolder();
  EXPECT_EQ(ops.log, Log{});
  const std::string saved = ReadBytes(config);
  EXPECT_TRUE(saved.starts_with("[Calculate]\r\nVideoRate=700\r\n")) << saved.substr(0, 40);
  EXPECT_NE(saved.find("[Notes]\r\n" + std::string(20000, 'n') + "\r\n"), std::string::npos);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST_F(RunningForm, ReadOnlyFolderWithoutAConfigReportsTheName) {
  SKIP_FOR_ROOT();
  std::filesystem::remove(config);
  CloseInReadOnlyFolder();
  EXPECT_EQ(ops.log, Failed());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

// ---- A file that becomes a folder between the dialog and the command -----------------------

// Answers the file dialogs with a name, after putting a folder where the file was.
class SwappingOps : public RecordingOps {
 public:
  std::string name;
  std::optional<std::string> AskOpenFileName() override {
    RecordingOps::AskOpenFileName();
    return Swap();
  }
  std::optional<std::string> AskSaveFileName() override {
    RecordingOps::AskSaveFileName();
    return Swap();
  }

 private:
  std::optional<std::string> Swap() {
    std::filesystem::remove(name);
    std::filesystem::create_directory(name);
    return name;
  }
};

class SwappedFileTest : public testing::Test {
 protected:
  SwappedFileTest() {
    CreateIn(form, startFolder.Path());
    ops.name = dir.Path("film.Tvl");
    WriteBytes(ops.name, "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\n");
    form.State().EdtVidRate.Text = "700";
  }

  TempFolder startFolder, dir;
  SwappingOps ops;
  TForm1 form{ops};
};

// Open and Open Old load nothing and calculate nothing: the name alone shows, as for a file
// that has gone.
TEST_F(SwappedFileTest, OpenOfAFolderOnlyShowsTheName) {
  for (const auto command : {&TForm1::Open1Click, &TForm1::OpenOld1Click}) {
    form.RunEvent(command);
    const TCalcState& s = form.State();
    EXPECT_EQ(s.EdtVidRate.Text(), "700");
    EXPECT_EQ(s.ProbableTotal.Text(), "") << "nothing was calculated";
    EXPECT_EQ(s.LabInfo.Caption(), "film.Tvl");
    std::filesystem::remove(ops.name);
    WriteBytes(ops.name, "[Calculate]\r\nVideoRate=1500\r\n");
  }
  EXPECT_EQ(ops.log, (Log{"open dialog", "open dialog"}));
}

TEST_F(SwappedFileTest, SaveAsOverAFolderReportsTheNameAndLeavesTheFolder) {
  form.RunEvent(&TForm1::SaveAs1Click);
  EXPECT_EQ(ops.log, (Log{"save dialog", "error: Unable to write to " + ops.name + "."}));
  EXPECT_TRUE(std::filesystem::is_directory(ops.name));
  EXPECT_TRUE(std::filesystem::is_empty(ops.name));
  EXPECT_EQ(dir.EntryCount(), 1u);
}

}  // namespace
}  // namespace tarvelo::test
