#pragma once
// The encoder option line shown in EdtCLI, built from the advanced options and the video rate.

#include <string>

#include "core/CalcState.h"

namespace tarvelo {

// The line for the state as it stands; every text is taken verbatim.
std::string CommandLineFor(const TCalcState& s);

// Builds the line and writes it to EdtCLI.Text.
void BuildCommandLine(TCalcState& s);

}  // namespace tarvelo
