#pragma once
// tarvelo-calc: the calculator on the command line, on the same core as the window.
//
//   tarvelo-calc [OPTIONS] [FILE ...] [KEY=VALUE ...]
//
// Each calculation starts from the window's state after a start-up without Config.ini; a FILE
// is loaded as Open loads it, the settings follow, then the Calculate command runs. The pieces:
//   Options      the table of the options, one row each, and the text of --help made from it
//   CommandLine  the arguments read into a Plan: the mode and what it and each calculation take
//   Modes        one function for each mode: calculate, fit, fit together, accuracy
//   Calculator   one calculation (or the fit of several) on a form of its own
//   Settings     KEY=VALUE, checked and applied as the loader would apply the key
//   Calibration  what --calibration reads and a fit applies, and --write-calibration's file
//   Output       the Printer through which every mode writes, as a table or JSON, and its
//                one flush-or-fail step; ReportOutput the accuracy report's two forms
//   FileNotes    what the form of a FILE suggests about how it was meant to be read
//   Json, VisibleText  the texts of the output: JSON strings, and text safe for a terminal
//   OutputBuffer standard output that keeps the system's reason when a write fails
// Run reads the plan and hands it to its mode; it answers --help and --version itself.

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
