// What tarvelo-calc reads that is not a file on the disk: standard input, pipes and devices.
// They are read into memory, never copied anywhere, and no more than a file may hold.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "CliRun.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "storage/FileIo.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::TempFolder;

const std::string kExampleInput =
    "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\n"
    "[Video]\r\nVariableBitRate=1-Pass\r\nPerformance/Quality=Slowest\r\n"
    "MovieType=High action, Lots of color\r\n";

// The temporary folder of the run is one of the test's own, so that anything written there
// shows.
class InputTest : public testing::Test {
 protected:
  TempFolder temp;
  tarvelo::test::ScopedEnv tmpdir{"TMPDIR", temp.Path()};
};

// Each "-" is the same input, kept in memory, never in a file of the temporary folder.
TEST_F(InputTest, StandardInputIsReadOnceForEveryDash) {
  const CliResult r = RunCli({"--json", "-", "-"}, kExampleInput);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(JsonField(lines[0], "file"), Quoted("-"));
  EXPECT_EQ(JsonField(lines[0], "video_mb"), "834");
  EXPECT_EQ(temp.EntryCount(), 0u);
}

TEST_F(InputTest, StandardInputLargerThanAFileMayBeIsRefused) {
  for (const std::size_t size : {kMaxFileSize, kMaxFileSize + 1}) {
    std::string input = kExampleInput;
    input.resize(size, ' ');
    const CliResult r = RunCli({"-"}, input);
    if (size == kMaxFileSize) {
      EXPECT_EQ(r.status, 0) << r.err;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "tarvelo-calc: -: '-' is too large to open.\n");
    }
  }
  EXPECT_EQ(temp.EntryCount(), 0u);
}

// A device that never ends is read no further than the limit, into memory only.
TEST_F(InputTest, EndlessDeviceIsRefusedWithoutATemporaryFile) {
  const CliResult r = RunCli({"/dev/zero"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarvelo-calc: /dev/zero: '/dev/zero' is too large to open.\n");
  EXPECT_EQ(temp.EntryCount(), 0u);
}

TEST_F(InputTest, PipeIsLoadedAsAFile) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], kExampleInput.data(), kExampleInput.size()),
            static_cast<ssize_t>(kExampleInput.size()));
  ::close(ends[1]);
  const CliResult r = RunCli({"--json", "/dev/fd/" + std::to_string(ends[0])});
  ::close(ends[0]);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(JsonField(r.out, "video_mb"), "834");
  EXPECT_EQ(temp.EntryCount(), 0u);
}

TEST_F(InputTest, ClosedStandardInputIsAnError) {
  const std::vector<std::string_view> args = {"-"};
  std::istringstream in(kExampleInput);  // what /dev/null in its place would not give either
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run(args, in, out, err, Startup{true}), 1);
  EXPECT_EQ(err.str(), "tarvelo-calc: -: Standard input is closed.\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace tarvelo::cli::test
