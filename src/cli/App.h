#pragma once
// tarvelo-calc: the calculator on the command line, on the same core as the window.
//
//   tarvelo-calc [OPTIONS] [FILE ...] [KEY=VALUE ...]
//
// Each calculation starts from the window's state after a start-up without Config.ini; a FILE
// is loaded as Open loads it, the settings follow, then the Calculate command runs. The pieces:
// Arguments (the command line), Settings (KEY=VALUE), Calculator (one calculation), Fit (the
// search of --fit), Output and Json (what is printed).

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace tarvelo::cli {

inline constexpr int kExitResults = 0;  // every calculation gave results
inline constexpr int kExitStopped = 1;  // one stopped on an input message or a failure
inline constexpr int kExitUsage = 2;    // the command line was wrong

// Runs the program on the arguments (without the program's name); returns the exit status.
int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace tarvelo::cli
