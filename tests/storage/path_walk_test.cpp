// The program walks each path one part at a time itself, so as to check each link before it
// follows it; through the user's own links it must reach the file the system's own open
// reaches, or fail as that open does: ".", "..", doubled slashes, relative and absolute link
// texts, links to links, a link as the last part, loops.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

class PathWalkTest : public testing::Test {
 protected:
  PathWalkTest() {
    std::filesystem::create_directories(dir.Path("a/b"));
    WriteBytes(dir.Path("a/b/film.Tvl"), "[Notes]\r\n");
    std::filesystem::create_symlink("..", dir.Path("a/up"));
    std::filesystem::create_symlink(dir.Path("a/b"), dir.Path("a/abs"));
    std::filesystem::create_symlink("abs", dir.Path("a/chain"));
    std::filesystem::create_symlink("film.Tvl", dir.Path("a/b/self"));
    std::filesystem::create_symlink("./", dir.Path("a/b/here"));
    std::filesystem::create_symlink("loop2", dir.Path("loop1"));
    std::filesystem::create_symlink("loop1", dir.Path("loop2"));
  }

  // What the system's open gives for the path: 0 and the bytes, or the errno.
  static int SystemRead(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    bytes.clear();
    const int error = ReadAll(fd, bytes);
    ::close(fd);
    return error;
  }

  // Every name in the folder and below, links not followed.
  std::size_t Names() const {
    std::size_t names = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(dir.Path());
         it != std::filesystem::recursive_directory_iterator(); ++it)
      ++names;
    return names;
  }

  TempFolder dir;
};

TEST_F(PathWalkTest, ReachesWhatTheSystemReaches) {
  const std::string d = dir.Path();
  const std::string paths[] = {
      d + "/a/b/film.Tvl",
      d + "/a/./b//film.Tvl",
      d + "/a/b/../b/film.Tvl",
      d + "/a/up/a/b/film.Tvl",
      d + "/a/abs/film.Tvl",
      d + "/a/chain/self",
      d + "/a/chain/../b/here/self",
      d + "/a/up/a/up/a/chain/here/../b/film.Tvl",
      d + "/loop1",
      d + "/a/b/film.Tvl/more",
      d + "/a/missing/film.Tvl",
      d + "/a/b",
      "a/chain/self",  // from the current folder
      "./a/up/../a/b/film.Tvl",
  };
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(d);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::string expected, bytes;
    const int error = SystemRead(path, expected);
    EXPECT_EQ(ReadWholeFile(path, bytes), error);
    EXPECT_EQ(bytes, error == 0 ? expected : "");
    EXPECT_EQ(IsExistingFile(path), error == 0);

    // A save goes where the read came from, and leaves every link a link.
    const std::string_view pieces[] = {path};
    EXPECT_EQ(ReplaceFile(path, pieces), error == 0);
    if (error == 0) {
      EXPECT_EQ(SystemRead(path, bytes), 0);
      EXPECT_EQ(bytes, path);
    }
    for (const char* link : {"a/up", "a/abs", "a/chain", "a/b/self", "a/b/here"})
      EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(link))) << link;
    EXPECT_EQ(Names(), 10u) << "the save made a file of its own";
  }
  std::filesystem::current_path(previous);

  // A new file, through links and by a link that leads to no file yet, is made where the
  // system would make it.
  std::filesystem::create_symlink("later.Tvl", dir.Path("a/b/later"));
  for (const std::string& path : {d + "/a/up/a/chain/here/new.Tvl", d + "/a/chain/later"}) {
    const std::string_view pieces[] = {path};
    EXPECT_TRUE(ReplaceFile(path, pieces)) << path;
  }
  EXPECT_EQ(ReadBytes(dir.Path("a/b/new.Tvl")), d + "/a/up/a/chain/here/new.Tvl");
  EXPECT_EQ(ReadBytes(dir.Path("a/b/later.Tvl")), d + "/a/chain/later");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("a/b/later")));
}

}  // namespace
}  // namespace tarvelo::test
