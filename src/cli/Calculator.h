#pragma once
// Runs the calculations of tarvelo-calc on the same core as the window.
//
// Each calculation has a form of its own, as start-up leaves it without Config.ini. The FILE is
// loaded as Open (or Open Old) loads it, the settings are applied, and the Calculate command
// runs, or the search of --fit. Messages and failures that the window would show in a box stop
// the calculation and become its error. With --save, a calculation that gave results is then
// written to the file as Save As writes it.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Outcome.h"

namespace tarvelo {
struct Calculation;
}

namespace tarvelo::cli {

struct Inputs;
struct Lesson;

// What a fit is asked: the limit, SIZE less the margin, and what --calibration taught, when it
// was given.
struct FitRequest {
  FitLimit limit;
  const Lesson* lesson = nullptr;
};

// --fit with --together: the calculations at the one rate found, or why there is none.
struct TogetherOutcome {
  std::size_t files = 0;             // how many FILEs (or 1 for the settings alone) share the disc
  std::vector<Outcome> outcomes;     // each FILE's, or, when there is no rate, those that stopped
  std::optional<FitFigures> fit;     // the rate, the limit and the sum of the probable totals
  std::optional<std::string> error;  // why no rate fits them together (system text)
};

class Calculator {
 public:
  // Each calculation takes the inputs, which must outlive the calculator. Standard input is
  // read, once, when a FILE "-" first needs it; when it was closed at start (stdinClosed), "-"
  // is an error, not an empty file.
  Calculator(const Inputs& inputs, std::istream& in, bool stdinClosed = false);
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  // One FILE, or the settings alone (no FILE): calculated.
  Outcome Calculate(const std::optional<std::string>& file);
  // ... fitted on its own: at the greatest video rate within the limit.
  Outcome Fit(const std::optional<std::string>& file, const FitRequest& request);
  // The FILEs at the greatest rate that they share within the limit.
  TogetherOutcome FitTogether(std::span<const std::optional<std::string>> files,
                              const FitRequest& request);

 private:
  Outcome Run(const std::optional<std::string>& file, const FitRequest* request);
  // Loads FILE and applies the settings, as one event of the form; what FILE's form suggests
  // goes to notes.
  void Prepare(Calculation& c, const std::optional<std::string>& file,
               std::vector<std::string>& notes);
  // Loads a FILE as Open (or Open Old) does, after the checks that the window's dialog would
  // have made. Standard input, a pipe and a device are read into memory, at most as much as a
  // file may hold; nothing is written anywhere.
  void Load(Calculation& c, const std::string& file, std::vector<std::string>& notes);
  const std::string& StandardInput();
  // Writes the calculation to --save's file; a failure stops it, with the system's reason.
  void Save(Calculation& c);

  const Inputs& inputs_;
  std::istream& in_;
  bool stdinClosed_;
  std::optional<std::string> stdin_;
};

}  // namespace tarvelo::cli
