// tarvelo-calc's work through a shared folder whose name another user keeps swapping for a
// link to the user's private folder (LinkSwap in tests/core): --save over a file of the user's,
// a FILE read and saved in place over the attacker's, --accuracy FILE with
// --write-calibration, and --fit with --calibration FOLDER. Nothing outside the attacker's
// folders changes, every write that succeeded is the one the real folder holds, no output shows
// a private file, and no temporary file stays anywhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "CliRun.h"
#include "LinkSwap.h"
#include "SkipMarks.h"
#include "fit/Calibration.h"

namespace tarvelo::cli::test {
namespace {

using tarvelo::test::kPrivateRate;
using tarvelo::test::kPrivateSize;
using tarvelo::test::LinkSwap;
using tarvelo::test::ReadBytes;
using tarvelo::test::Rounds;

// The last value each write wrote, and what went wrong, one to a line.
struct Seen {
  std::string film, calibration;  // empty: never written
  std::string theirs{LinkSwap::kTheirsAtStart};
  int rounds = 0, writes = 0, violations = 0;
  std::string firstViolation;

  std::string Report() const {
    std::ostringstream out;
    out << film << '\n'
        << theirs << '\n'
        << calibration << '\n'
        << rounds << '\n'
        << writes << '\n'
        << violations << '\n'
        << firstViolation << '\n';
    return out.str();
  }
  static Seen Of(const std::string& report) {
    Seen seen;
    std::istringstream in(report);
    std::getline(in, seen.film);
    std::getline(in, seen.theirs);
    std::getline(in, seen.calibration);
    in >> seen.rounds >> seen.writes >> seen.violations;
    in.ignore();
    std::getline(in, seen.firstViolation);
    return seen;
  }
};

void Work(const LinkSwap& swap, std::string& report) {
  Seen seen;
  const std::string film = swap.Shared("film.Tvl"), theirs = swap.Shared(LinkSwap::kTheirs);
  const std::string calibration = swap.Shared("learned.cal");
  const std::string settings[] = {"SoundRate=128", "TotalTime=90", "ActualFileSize=700"};
  // The private files' rate in the line of options, or their size as --accuracy shows it.
  const std::string shownRate = "-b1 " + std::string(kPrivateRate) + " ";
  const std::string shownSize = "\"actual_mb\":" + std::string(kPrivateSize) + ".";
  const auto run = [&](std::vector<std::string> args) {
    const CliResult r = RunCli(args);
    for (const std::string& text : {r.out, r.err})
      if ((text.find(shownRate) != std::string::npos ||
           text.find(shownSize) != std::string::npos) &&
          seen.violations++ == 0)
        seen.firstViolation = args[0] + " " + args[1] + " showed a private file";
    return r;
  };
  Rounds rounds;
  for (int i = 0; rounds.Next(i);) {
    const std::string rate = "VideoRate=" + std::to_string(1000 + i % 3000);
    switch (i % 4) {
      case 0:
        if (run({"--save", film, rate, settings[0], settings[1], settings[2]}).status == 0) {
          seen.film = rate;
          ++seen.writes;
        }
        break;
      case 1: {  // the attacker's file, read (its rate shows) and written in place
        const std::string time = "TotalTime=" + std::to_string(100 + i % 3000);
        if (run({theirs, time, "--save", theirs}).status == 0) {
          seen.theirs = time;
          ++seen.writes;
        }
        break;
      }
      case 2: {
        const CliResult r = run({"--json", "--accuracy", film, "--write-calibration", calibration});
        if (r.status == 0) {
          seen.calibration = JsonField(r.out, "ratio");
          ++seen.writes;
        }
        break;
      }
      case 3: {
        const CliResult r = run(
            {"--json", "--fit", "cd700", "--calibration", swap.Shared(), settings[0], settings[1]});
        if (r.status == 0 && std::strtod(JsonField(r.out, "worst").c_str(), nullptr) > 10 &&
            seen.violations++ == 0)
          seen.firstViolation = "--calibration learned from a private file";
        break;
      }
    }
  }
  seen.rounds = rounds.Done();
  report = seen.Report();
}

TEST(LinkSwapTest, CalcWorkThroughASwappedFolderStaysInTheAttackersFolder) {
  SKIP_IN_QUICK_LOOP();
  if (::geteuid() != 0) GTEST_SKIP() << "acting as two other users needs root";
  LinkSwap swap({"film.Tvl", "learned.cal"});
  swap.Start();
  const std::optional<std::string> report =
      LinkSwap::AsUser([&](std::string& out) { Work(swap, out); });
  const long swaps = swap.Stop();
  ASSERT_TRUE(report) << "the user's process did not end normally";
  const Seen seen = Seen::Of(*report);
  std::cout << seen.rounds << " rounds, " << seen.writes << " writes, " << swaps << " swaps\n";
  ASSERT_GT(swaps, 0);
  EXPECT_EQ(seen.violations, 0) << seen.firstViolation;
  EXPECT_GT(seen.writes, 0) << "no write went through: the test saw nothing";
  ExpectNothingEscaped(swap);

  // Each file in the real folder is what the last write that succeeded wrote there.
  ExpectLastWrite(swap, "film.Tvl", seen.film);
  ExpectLastWrite(swap, LinkSwap::kTheirs, seen.theirs);
  const std::optional<std::string> calibration = swap.InReal("learned.cal");
  if (seen.calibration.empty()) {
    EXPECT_EQ(calibration, std::nullopt) << "written without a write that succeeded";
  } else {
    ASSERT_TRUE(calibration);
    const auto files = ReadCalibrationText(*calibration);
    ASSERT_TRUE(files && files->size() == 1) << *calibration;
    EXPECT_NEAR(files->front().ratio, std::strtod(seen.calibration.c_str(), nullptr), 1e-6)
        << *calibration;
  }
}

}  // namespace
}  // namespace tarvelo::cli::test
