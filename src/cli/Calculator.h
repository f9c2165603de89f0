#pragma once
// Runs the calculations of tarvelo-calc on the same core as the window.
//
// Each calculation has a form of its own, as start-up leaves it without Config.ini. The FILE is
// loaded as Open (or Open Old) loads it, the settings are applied, and the Calculate command
// runs, or the search of --fit. Messages and failures that the window would show in a box stop
// the calculation and become its error.

#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Outcome.h"

namespace tarvelo::cli {

class Spool;

class Calculator {
 public:
  // Standard input is read, once, when a FILE "-" first needs it.
  Calculator(const Arguments& args, std::istream& in);
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  Outcome Run(const std::optional<std::string>& file);

 private:
  // The path to load for a FILE, after the checks that the window's dialog would have made.
  std::string PathFor(const std::string& file);

  const Arguments& args_;
  std::istream& in_;
  std::unique_ptr<Spool> stdin_;
  std::unique_ptr<Spool> pipe_;  // the last FILE that was a pipe or a device
};

}  // namespace tarvelo::cli
