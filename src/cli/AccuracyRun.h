#pragma once
// --accuracy: the report of how right the estimates were. It runs the calculation files as
// tarvelo-calc runs any FILE.

#include <ostream>

#include "cli/Arguments.h"

namespace tarvelo::cli {

class Calculator;

// Prints the report of the FILEs, and writes the calibration file when asked. Returns the exit
// status: results when at least one file counts.
int RunAccuracy(const Arguments& args, Calculator& calculator, std::ostream& out,
                std::ostream& err);

}  // namespace tarvelo::cli
