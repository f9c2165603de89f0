// Saves that race: any number of writers, processes of their own, save into one file at once,
// on a plain file, a file with another hard link, and a file whose name is near the name limit.
// Afterwards the file is exactly one writer's complete text, or the text before; the oracle
// says what each writer's text is, apart from the writer's code.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CalcFileOracle.h"
#include "FileFixture.h"
#include "Random.h"
#include "SkipMarks.h"
#include "core/CalcFiles.h"
#include "storage/Failure.h"

namespace tarvelo::test {
namespace {

// Starts writers child processes, each of which fills the state as the writer's number says and
// saves it; all of them wait at one pipe and begin together. Returns how many ended with
// status 0.
template <class Fill>
int SaveAtOnce(std::size_t writers, const Fill& fill, const TCalcState& s,
               const std::string& path) {
  int gate[2];
  EXPECT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (std::size_t i = 0; i < writers; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      fill(i);
      char go;
      (void)!::read(gate[0], &go, 1);  // returns at the close below
      try {
        SaveCalcFile(s, path);
      } catch (const Failure&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  int saved = 0;
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    saved += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
  }
  return saved;
}

class ConcurrentSave : public FileFixture {};

TEST_F(ConcurrentSave, LeavesOneWritersWholeTextOrTheTextBefore) {
  SKIP_IN_QUICK_LOOP();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    const std::size_t writers = 2 + random.Below(19);
    const bool hardLink = random.OneIn(2);
    const bool longName = random.OneIn(3);
    const std::string name =
        (longName ? std::string(240, 'n') : "film") + std::to_string(seed) + ".Tvl";
    // Foreign lines of random length around the keys, so that texts differ in size.
    const std::string former = "; notes\r\n[Notes]\r\nn=" + std::string(random.Below(200000), 'x') +
                               "\r\n[Calculate]\r\nVideoRate=1\r\n[Mine]\r\nm=1\r\n";
    const std::string path = File(name, former);
    const std::string other = dir.Path("other" + std::to_string(seed) + ".Tvl");
    if (hardLink) std::filesystem::create_hard_link(path, other);

    // Writer i saves its own rate and a source text of its own length.
    std::vector<std::size_t> lengths(writers);
    for (std::size_t& length : lengths) length = random.Below(100000);
    const auto fill = [&](std::size_t i) {
      s.EdtVidRate.Text = std::to_string(1000 + i);
      s.CmBxSource.Text = std::string(lengths[i], static_cast<char>('a' + i));
    };
    std::vector<std::string> expected = {former};
    for (std::size_t i = 0; i < writers; ++i) {
      fill(i);
      expected.push_back(oracle::ExpectedSave(former, oracle::CalcWrites(s)));
    }
    EXPECT_EQ(SaveAtOnce(writers, fill, s, path), static_cast<int>(writers));

    const std::string after = ReadBytes(path);
    const auto match = std::find(expected.begin(), expected.end(), after);
    EXPECT_NE(match, expected.end())
        << writers << " writers, hard link " << hardLink << ", long name " << longName << ", "
        << after.size() << " bytes: no writer's whole text";
    if (hardLink) {
      EXPECT_EQ(ReadBytes(other), after) << "the hard link parted";
      std::filesystem::remove(other);
    }
    std::filesystem::remove(path);
    EXPECT_EQ(dir.EntryCount(), 0u) << "a temporary file was left";
  }
}

}  // namespace
}  // namespace tarvelo::test
