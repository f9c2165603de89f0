// Output that cannot be written: status 3 and one line on standard error, at the first
// calculation whose output is lost.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRun.h"
#include "TableCase.h"
#include "TempFolder.h"
#include "cli/OutputBuffer.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::ByCaseName;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// Standard output that takes so many bytes and then fails, as a disk that fills up. It keeps
// no buffer, so every byte is offered to it at once.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  const std::string& Written() const { return written_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (written_.size() == room_) return traits_type::eof();
    written_ += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
  std::string written_;
};

struct Lost {
  int status;
  std::string written, err;  // written: what standard output took, where the test sees it
};

// Runs tarvelo-calc with its standard output written through buffer.
Lost RunInto(std::streambuf& buffer, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostream out(&buffer);
  std::istringstream in;
  std::ostringstream err;
  const int status = Run(views, in, out, err);
  return {status, "", err.str()};
}

Lost RunIntoFilling(std::size_t room, const std::vector<std::string>& args) {
  FillingBuffer buffer(room);
  Lost r = RunInto(buffer, args);
  r.written = buffer.Written();
  return r;
}

struct LostCase {
  const char* name;
  std::vector<std::string> args;
};

class LostOutput : public testing::TestWithParam<LostCase> {};

TEST_P(LostOutput, EndsWithStatus3AndOneLine) {
  for (const std::size_t room : {0, 10}) {
    const Lost r = RunIntoFilling(room, GetParam().args);
    EXPECT_EQ(r.status, 3) << room;
    EXPECT_EQ(r.err, "tarvelo-calc: cannot write to standard output\n") << room;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, LostOutput,
    testing::Values(LostCase{"Table", {"VideoRate=1500", "SoundRate=128", "TotalTime=90"}},
                    LostCase{"Json", {"--json", "VideoRate=1500", "SoundRate=128", "TotalTime=90"}},
                    LostCase{"Help", {"--help"}}, LostCase{"Version", {"--version"}}),
    ByCaseName);

TEST(LostOutput, StopsTheBatchAtTheFirstCalculationLost) {
  // The second FILE would write its message to standard error, the third a JSON line.
  std::vector<std::string> batch = {"-", "/no/such.Tvl", "-"};
  for (const char* setting :
       {"VideoRate=1500", "SoundRate=128", "TotalTime=90", "VariableBitRate=1-Pass"})
    batch.emplace_back(setting);
  const Lost table = RunIntoFilling(40, batch);
  EXPECT_EQ(table.status, 3);
  EXPECT_EQ(table.err, "tarvelo-calc: cannot write to standard output\n");

  std::vector<std::string> json = batch;
  json.insert(json.begin(), "--json");
  const std::string firstLine = Lines(RunCli(json).out)[0] + "\n";
  const Lost cut = RunIntoFilling(firstLine.size() + 40, json);
  EXPECT_EQ(cut.status, 3);
  EXPECT_EQ(cut.written.substr(0, firstLine.size()), firstLine);
  EXPECT_EQ(cut.err, "tarvelo-calc: cannot write to standard output\n");
}

// ---- Standard output over its descriptor ------------------------------------------------------

TEST(OutputBuffer, GivesTheSystemsReason) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  OutputBuffer buffer(full);
  const Lost r = RunInto(buffer, kJsonExample);
  ::close(full);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "tarvelo-calc: cannot write to standard output: No space left on device\n");
}

TEST(OutputBuffer, ClosedAtStartWritesNothingToWhatStandsInItsPlace) {
  tarvelo::test::TempFolder folder;
  const int fd = ::open(folder.Path("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  OutputBuffer buffer(fd, EBADF);
  const Lost r = RunInto(buffer, kJsonExample);
  ::close(fd);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "tarvelo-calc: cannot write to standard output: Bad file descriptor\n");
  EXPECT_EQ(std::filesystem::file_size(folder.Path("out")), 0u);
}

TEST(OutputBuffer, WritesMoreThanItHoldsWhole) {
  tarvelo::test::TempFolder folder;
  const int fd = ::open(folder.Path("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += std::to_string(i) + ' ';
  {
    OutputBuffer buffer(fd);
    std::ostream out(&buffer);
    out << text.substr(0, 70000) << text.substr(70000);
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(buffer.Error(), 0);
  }
  ::close(fd);
  std::ifstream written(folder.Path("out"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);
}

}  // namespace
}  // namespace tarvelo::cli::test
