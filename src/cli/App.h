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

inline constexpr int kExitResults = 0;     // every calculation gave results
inline constexpr int kExitStopped = 1;     // one stopped on an input message or a failure
inline constexpr int kExitUsage = 2;       // the command line was wrong
inline constexpr int kExitOutputLost = 3;  // standard output could not be written

// What the program found at its start, beyond its arguments and streams.
struct Startup {
  bool stdinClosed = false;  // descriptor 0 was closed; /dev/null stands in its place
};

// Runs the program on the arguments (without the program's name); returns the exit status.
// The output is flushed after each calculation; when it cannot be written, one line on err
// says so (with the system's reason when out writes through an OutputBuffer) and the program
// stops with kExitOutputLost.
int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err, const Startup& startup = {});

}  // namespace tarvelo::cli
