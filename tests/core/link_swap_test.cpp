// The window's work through a shared folder whose name another user keeps swapping for a link
// to the user's private folder (LinkSwap): Save As over a file of the user's and in place over
// the attacker's, Open as `tarvelo FILE` does it, Config.ini read and written in a start folder
// entered by that name, a calibration learned from the folder and written into it. Nothing
// outside the attacker's folders changes, every save that succeeded is the one the real folder
// holds, no read shows a private file, and no temporary file stays anywhere.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

#include "LinkSwap.h"
#include "RecordingOps.h"
#include "SkipMarks.h"
#include "core/CalcFiles.h"
#include "fit/Calibration.h"
#include "storage/Failure.h"
#include "storage/FileIo.h"

namespace tarvelo::test {
namespace {

// What the user's process saw: the last value each save wrote, and what went wrong.
struct Seen {
  std::string film, config, calibration;  // empty: never saved
  std::string theirs{LinkSwap::kTheirsAtStart};
  int rounds = 0, saves = 0, violations = 0;
  std::string firstViolation;

  void Violation(const std::string& what) {
    if (violations++ == 0) firstViolation = what;
  }
  std::string Report() const {
    return film + "\n" + theirs + "\n" + config + "\n" + calibration + "\n" +
           std::to_string(rounds) + "\n" + std::to_string(saves) + "\n" +
           std::to_string(violations) + "\n" + firstViolation + "\n";
  }
  static Seen Of(const std::string& report) {
    Seen seen;
    std::istringstream lines(report);
    std::string rounds, saves, violations;
    std::getline(lines, seen.film);
    std::getline(lines, seen.theirs);
    std::getline(lines, seen.config);
    std::getline(lines, seen.calibration);
    std::getline(lines, rounds);
    std::getline(lines, saves);
    std::getline(lines, violations);
    std::getline(lines, seen.firstViolation);
    seen.rounds = std::stoi(rounds);
    seen.saves = std::stoi(saves);
    seen.violations = std::stoi(violations);
    return seen;
  }
};

void Work(const LinkSwap& swap, std::string& report) {
  Seen seen;
  RecordingOps ops;
  TForm1 form(ops);
  form.FinishCreate();
  TCalcState& s = form.State();
  s.SoundRate.Text = "128";
  s.EdtTime.Text = "90";
  s.EdtActSize.Text = "700";
  const std::string film = swap.Shared("film.Tvl"), theirs = swap.Shared(LinkSwap::kTheirs);
  const std::string calibration = swap.Shared("learned.cal");
  const int home = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int mine = ::open(swap.Mine().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const auto saved = [&](std::string& last, const std::string& value) {
    last = value;
    ++seen.saves;
  };
  Rounds rounds;
  for (int i = 0; rounds.Next(i);) {
    const std::string rate = std::to_string(1000 + i % 3000);
    s.EdtVidRate.Text = rate;
    const std::string written = "VideoRate=" + rate;
    ops.log.clear();
    switch (i % 5) {
      case 0:  // Save As
      case 1:  // over the attacker's file, which is written in place
        try {
          SaveCalcFile(s, i % 5 == 0 ? film : theirs);
          saved(i % 5 == 0 ? seen.film : seen.theirs, written);
        } catch (const WriteError&) {
        }
        break;
      case 2:  // File, Open and tarvelo FILE
        form.RunEvent([&] { form.OpenFile(film); });
        if (s.EdtVidRate.Text() == kPrivateRate || s.EdtActSize.Text() == kPrivateSize)
          seen.Violation("Open showed the private film.Tvl");
        s.EdtActSize.Text = "700";
        break;
      case 3: {  // Config.ini in a start folder entered by the shared name, never by the link
        const int start = ::openat(mine, "real", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (start < 0 || ::fchdir(start) != 0) break;
        ::close(start);
        RecordingOps windowOps;
        TForm1 window(windowOps);
        window.FormCreate();
        if (window.State().EdtVidRate.Text() == kPrivateRate)
          seen.Violation("the window started with the private Config.ini");
        window.State().EdtVidRate.Text = rate;
        window.RunEvent(&TForm1::FormClose);
        if (windowOps.log.empty()) saved(seen.config, written);
        if (::fchdir(home) != 0) seen.Violation("cannot go back home");
        break;
      }
      case 4: {  // --calibration FOLDER, then --write-calibration
        const Learned learned = LearnCalibration(swap.Shared());
        for (const FinishedFile& file : learned.files)
          if (file.ratio > 10 || file.actualMb > 10000)
            seen.Violation("the calibration learned from a private file");
        const std::string text = CalibrationText({1 + i * 1e-6});
        const std::string_view pieces[] = {text};
        const std::size_t ratios = text.find("Ratios=");
        if (ReplaceFile(calibration, pieces))
          saved(seen.calibration, text.substr(ratios, text.find('\r', ratios) - ratios));
        break;
      }
    }
  }
  seen.rounds = rounds.Done();
  report = seen.Report();
}

TEST(LinkSwapTest, WindowWorkThroughASwappedFolderStaysInTheAttackersFolder) {
  SKIP_IN_QUICK_LOOP();
  if (!RunningAsRoot()) GTEST_SKIP() << "acting as two other users needs root";
  LinkSwap swap({"film.Tvl", "Config.ini", "learned.cal"});
  swap.Start();
  const std::optional<std::string> report =
      LinkSwap::AsUser([&](std::string& out) { Work(swap, out); });
  const long swaps = swap.Stop();
  ASSERT_TRUE(report) << "the user's process did not end normally";
  const Seen seen = Seen::Of(*report);
  std::cout << seen.rounds << " rounds, " << seen.saves << " saves, " << swaps << " swaps\n";
  ASSERT_GT(swaps, 0);
  EXPECT_EQ(seen.violations, 0) << seen.firstViolation;
  EXPECT_GT(seen.saves, 0) << "no save went through: the test saw nothing";
  ExpectNothingEscaped(swap);

  // Each file in the real folder is what the last save that succeeded wrote there.
  ExpectLastWrite(swap, "film.Tvl", seen.film);
  ExpectLastWrite(swap, LinkSwap::kTheirs, seen.theirs);
  ExpectLastWrite(swap, "Config.ini", seen.config);
  ExpectLastWrite(swap, "learned.cal", seen.calibration);
}

}  // namespace
}  // namespace tarvelo::test
