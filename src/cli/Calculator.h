#pragma once
// Runs the calculations of tarvelo-calc on the same core as the window.
//
// Each calculation has a form of its own, as start-up leaves it without Config.ini. The FILE is
// loaded as Open (or Open Old) loads it, the settings are applied, and the Calculate command
// runs, or the search of --fit. Messages and failures that the window would show in a box stop
// the calculation and become its error. With --save, a calculation that gave results is then
// written to the file as Save As writes it.

#include <istream>
#include <optional>
#include <string>

#include "cli/Arguments.h"
#include "cli/Outcome.h"

namespace tarvelo {
class TForm1;
}

namespace tarvelo::cli {

class Calculator {
 public:
  // Standard input is read, once, when a FILE "-" first needs it; when it was closed at start
  // (stdinClosed), "-" is an error, not an empty file.
  Calculator(const Arguments& args, std::istream& in, bool stdinClosed = false);
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  Outcome Run(const std::optional<std::string>& file);

 private:
  // Loads a FILE as Open (or Open Old) does, after the checks that the window's dialog would
  // have made. Standard input, a pipe and a device are read into memory, at most as much as a
  // file may hold; nothing is written anywhere.
  void Load(TForm1& form, const std::string& file);
  const std::string& StandardInput();

  const Arguments& args_;
  std::istream& in_;
  bool stdinClosed_;
  std::optional<std::string> stdin_;
};

}  // namespace tarvelo::cli
