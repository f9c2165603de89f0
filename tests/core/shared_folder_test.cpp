// Saves into folders that other people share: a link planted by someone else is not followed,
// a file keeps its owner, group and hard links, and a file that nobody may write stays as it
// is, for root too. The cases with other users need root, who can act as anyone; CI runs as
// root.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "FileFixture.h"
#include "core/CalcFiles.h"
#include "fit/Accuracy.h"
#include "storage/Failure.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

constexpr uid_t kOwner = 4001, kGroupMate = 4002, kStranger = 4003;
constexpr gid_t kGroup = 4000, kOtherGroup = 4005;

// Runs the step in a child process as the user, with the group as a supplementary group, and
// returns whether it ended normally with status 0.
bool RunAs(uid_t uid, gid_t group, const std::function<bool()>& step) {
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {group};
    const bool ok = ::setgroups(1, groups) == 0 &&
                    ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                    ::setresuid(uid, uid, uid) == 0 && step();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SharedFolderTest : public FileFixture {
 protected:
  void SetUp() override {
    if (!RunningAsRoot()) GTEST_SKIP() << "acting as other users needs root";
    // A folder that everybody may enter and write, as a shared one is.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  }

  struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }
};

TEST_F(SharedFolderTest, LinkPlantedByAnotherUserIsNotFollowed) {
  const std::string victim = File("victim", "# the user's own file\n");
  const std::string config = dir.Path("Config.ini");
  ASSERT_EQ(::symlink(victim.c_str(), config.c_str()), 0);
  ASSERT_EQ(::lchown(config.c_str(), kStranger, kStranger), 0);
  try {
    SaveCalcFile(s, config);
    ADD_FAILURE() << "the save followed the link";
  } catch (const WriteError& error) {
    EXPECT_EQ(error.what(), "Unable to write to " + config);
  }
  EXPECT_EQ(ReadBytes(victim), "# the user's own file\n");
  EXPECT_TRUE(S_ISLNK(Stat(config).st_mode));
  EXPECT_EQ(dir.EntryCount(), 2u);
}

// A folder link that someone else planted on the path is not followed either, for a save or
// for a read, and wherever on the path it stands.
TEST_F(SharedFolderTest, FolderLinkPlantedByAnotherUserIsNotFollowed) {
  TempFolder rootOnly;
  ASSERT_EQ(::chmod(rootOnly.Path().c_str(), 0700), 0);
  const std::string film = rootOnly.Path("film.Tvl");
  WriteBytes(film, "[Calculate]\r\nVideoRate=4242\r\n");
  const std::string movies = dir.Path("movies");
  ASSERT_EQ(::symlink(rootOnly.Path().c_str(), movies.c_str()), 0);
  ASSERT_EQ(::lchown(movies.c_str(), kStranger, kStranger), 0);
  for (const std::string& path : {movies + "/film.Tvl", dir.Path("./movies//./film.Tvl")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(SaveCalcFile(s, path), WriteError);
    EXPECT_THROW(LoadCalcFile(s, path), InOutError);
    EXPECT_THROW(LoadOldCalcFile(s, path), InOutError);
  }
  EXPECT_THROW(SaveCalcFile(s, movies + "/new.Tvl"), WriteError);
  EXPECT_EQ(ReadBytes(film), "[Calculate]\r\nVideoRate=4242\r\n");
  EXPECT_FALSE(std::filesystem::exists(rootOnly.Path("new.Tvl")));
  EXPECT_NE(s.EdtVidRate.Text(), "4242");

  // The same link of the user's own is followed.
  ASSERT_EQ(::lchown(movies.c_str(), 0, 0), 0);
  LoadCalcFile(s, movies + "/film.Tvl");
  EXPECT_EQ(s.EdtVidRate.Text(), "4242");
}

// Config.ini planted as someone else's link to a file the user may read counts as absent: the
// window starts with its own values, not with that file's.
TEST_F(SharedFolderTest, ConfigPlantedAsAnotherUsersLinkIsNotRead) {
  TempFolder rootOnly;
  const std::string secret = rootOnly.Path("secret.ini");
  WriteBytes(secret, "[Calculate]\r\nVideoRate=4242\r\n");
  ASSERT_EQ(::symlink(secret.c_str(), dir.Path("Config.ini").c_str()), 0);
  ASSERT_EQ(::lchown(dir.Path("Config.ini").c_str(), kStranger, kStranger), 0);
  RecordingOps started;
  TForm1 form(started);
  CreateIn(form, dir.Path());
  EXPECT_NE(form.State().EdtVidRate.Text(), "4242");
}

// A folder of calculation files is read as a read walks a path: reached through a link of
// someone else's it cannot be read at all; in it, a link of the user's or root's counts for
// the file it leads to, and one of someone else's counts unfollowed, so that its read fails
// and the report names it.
TEST_F(SharedFolderTest, FolderOfCalculationFilesIsReadAsReadsWalkIt) {
  TempFolder elsewhere;
  const std::string film = elsewhere.Path("film.Tvl");
  WriteBytes(film, "[Calculate]\r\nVideoRate=4242\r\n");
  std::filesystem::create_directory(elsewhere.Path("folder.Tvl"));
  File("plain.Tvl", "[Notes]\r\n");
  File("notes.txt", "[Notes]\r\n");
  std::filesystem::create_directory(dir.Path("folder.Tvl"));
  const struct {
    const char* name;
    std::string to;
    uid_t owner;
    bool listed;
  } links[] = {
      {"mine.TVL", film, 0, true},
      {"theirs.Tvl", film, kStranger, true},
      {"theirs-to-nothing.Tvl", elsewhere.Path("none"), kStranger, true},
      {"mine-to-a-folder.Tvl", elsewhere.Path("folder.Tvl"), 0, false},
      {"mine-to-nothing.Tvl", elsewhere.Path("none"), 0, false},
  };
  std::vector<std::string> listed = {dir.Path("plain.Tvl")};
  for (const auto& link : links) {
    ASSERT_EQ(::symlink(link.to.c_str(), dir.Path(link.name).c_str()), 0);
    ASSERT_EQ(::lchown(dir.Path(link.name).c_str(), link.owner, link.owner), 0);
    if (link.listed) listed.push_back(dir.Path(link.name));
  }
  std::sort(listed.begin(), listed.end());
  std::string error;
  EXPECT_EQ(CalculationFilesIn(dir.Path(), error), listed);
  EXPECT_EQ(error, "");
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir.Path("theirs.Tvl"), bytes), EACCES);

  // The folder itself through links: the user's own is followed, someone else's is not.
  TempFolder linkFolder;
  const std::string mine = linkFolder.Path("mine"), theirs = linkFolder.Path("theirs");
  ASSERT_EQ(::symlink(dir.Path().c_str(), mine.c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path().c_str(), theirs.c_str()), 0);
  ASSERT_EQ(::lchown(theirs.c_str(), kStranger, kStranger), 0);
  EXPECT_EQ(CalculationFilesIn(mine + "/", error).size(), listed.size());
  EXPECT_EQ(error, "");
  EXPECT_EQ(CalculationFilesIn(theirs, error), std::vector<std::string>{});
  EXPECT_EQ(error, std::generic_category().message(EACCES));
}

TEST_F(SharedFolderTest, LinkOfTheUserOrOfRootIsFollowed) {
  const std::string target = File("target.Tvl", "[Notes]\r\n");
  ASSERT_EQ(::symlink(target.c_str(), dir.Path("mine.Tvl").c_str()), 0);
  ASSERT_EQ(::lchown(dir.Path("mine.Tvl").c_str(), kOwner, kOwner), 0);
  ASSERT_EQ(::chown(target.c_str(), kOwner, kOwner), 0);
  EXPECT_TRUE(RunAs(kOwner, kGroup, [&] {
    SaveCalcFile(s, dir.Path("mine.Tvl"));
    return true;
  }));
  EXPECT_TRUE(ReadBytes(target).starts_with("[Notes]\r\n[Calculate]\r\n"));
  EXPECT_TRUE(S_ISLNK(Stat(dir.Path("mine.Tvl")).st_mode));
}

TEST_F(SharedFolderTest, SaveByAGroupMateKeepsTheOwnerAndGroup) {
  const std::string path = File("shared.Tvl", "[Notes]\r\n");
  ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  EXPECT_TRUE(RunAs(kGroupMate, kGroup, [&] {
    SaveCalcFile(s, path);
    return true;
  }));
  const struct stat st = Stat(path);
  EXPECT_EQ(st.st_uid, kOwner);
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_TRUE(ReadBytes(path).starts_with("[Notes]\r\n[Calculate]\r\n"));
  EXPECT_EQ(dir.EntryCount(), 1u);
  // Its owner can still save it.
  EXPECT_TRUE(RunAs(kOwner, kGroup, [&] {
    SaveCalcFile(s, path);
    return true;
  }));
}

TEST_F(SharedFolderTest, HardLinksStayOneFile) {
  const std::string path = File("calc.Tvl", "[Notes]\r\n");
  ASSERT_EQ(::link(path.c_str(), dir.Path("other-name.Tvl").c_str()), 0);
  const ino_t inode = Stat(path).st_ino;
  SaveCalcFile(s, path);
  EXPECT_EQ(Stat(path).st_ino, inode);
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_EQ(ReadBytes(dir.Path("other-name.Tvl")), ReadBytes(path));
  EXPECT_TRUE(ReadBytes(path).starts_with("[Notes]\r\n[Calculate]\r\n"));
}

TEST_F(SharedFolderTest, FileThatNobodyMayWriteIsRefusedToRootToo) {
  const std::string path = File("calc.Tvl", "[Notes]\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_THROW(SaveCalcFile(s, path), WriteError);
  EXPECT_EQ(ReadBytes(path), "[Notes]\r\n");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// What a save killed on its way left behind goes with the next save into the folder: files of
// our naming, of the same user, ten minutes old. Nothing else is touched.
class StaleTempTest : public FileFixture {
 protected:
  std::string Aged(std::string_view name, int minutes) {
    const std::string path = File(name, "left behind");
    const timespec times[2] = {{::time(nullptr) - minutes * 60, 0},
                               {::time(nullptr) - minutes * 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }
};

TEST_F(StaleTempTest, SaveRemovesOurOldTemporaryFilesOnly) {
  const std::string killedConfig = Aged(TemporaryFileName("a1B2c3d4"), 11);
  const std::string killedOther = Aged(TemporaryFileName("Zz9Yy8Xx"), 60 * 24);
  const std::string ours = TemporaryFileName("n0w0n0w0");
  std::vector<std::string> kept = {
      Aged(ours, 2),                                    // a save that may still be running
      Aged(".film.tarvelo-backup", 60),                 // a user's file that looks alike
      Aged(".Config.ini.tarvelo-a1B2c3", 60),           // of the naming of earlier versions
      Aged(ours.substr(1), 60),                         // not hidden
      Aged(ours.substr(0, ours.size() - 1) + "x", 60),  // its check does not hold
      Aged(ours + "0", 60),                             // not our length
  };
  if (RunningAsRoot()) {
    const std::string others = Aged(TemporaryFileName("Other123"), 60);
    ASSERT_EQ(::chown(others.c_str(), kStranger, kStranger), 0);
    kept.push_back(others);  // another user's
  }
  SaveCalcFile(s, dir.Path("Config.ini"));
  EXPECT_FALSE(std::filesystem::exists(killedConfig));
  EXPECT_FALSE(std::filesystem::exists(killedOther));
  for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
}  // namespace tarvelo::test
