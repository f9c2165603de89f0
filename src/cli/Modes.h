#pragma once
// What tarvelo-calc does, one function for each mode of the plan. Each prints through the one
// Printer and returns the exit status, which Printer::Done turns into kExitOutputLost when the
// output was lost.

#include "cli/Calculator.h"
#include "cli/CommandLine.h"
#include "cli/Output.h"

namespace tarvelo::cli {

// Each FILE, or the settings alone, as the window's Calculate does; one table (or JSON line)
// each, written out before the next runs.
int Calculate(const Plan& plan, Calculator& calculator, Printer& printer);

// Each FILE at the greatest video rate that fits within --fit's limit on its own, after the
// note on a SIZE that may have meant a disc; with --calibration, as calibrated. A source that
// teaches nothing stops before the first calculation.
int Fit(const Plan& plan, Calculator& calculator, Printer& printer);

// All FILEs at one video rate, their probable totals adding up to at most the limit: each
// calculation at that rate, then the line of --together.
int FitTogether(const Plan& plan, Calculator& calculator, Printer& printer);

// The report of how right the estimates of the FILEs were; with --write-calibration, the file
// of what they taught. Results when at least one file counts and the file could be written.
int Accuracy(const Plan& plan, Calculator& calculator, Printer& printer);

}  // namespace tarvelo::cli
