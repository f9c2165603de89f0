#pragma once
// --accuracy: the report of how right the estimates were, and --calibration: what --fit learns
// from it. Both run the calculation files as tarvelo-calc runs any FILE.

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Calibration.h"

namespace tarvelo::cli {

class Calculator;

// Prints the report of the FILEs, and writes the calibration file when asked. Returns the exit
// status: results when at least one file counts.
int RunAccuracy(const Arguments& args, Calculator& calculator, std::ostream& out,
                std::ostream& err);

// The ratios actual / probable of --calibration SOURCE: a folder's calculation files (*.Tvl,
// any letter case), read as --accuracy reads them, or a calibration file. Nothing, with the
// reason in error, when SOURCE gives no ratio.
std::optional<std::vector<double>> LearnCalibration(const std::string& source, std::string& error);

}  // namespace tarvelo::cli
