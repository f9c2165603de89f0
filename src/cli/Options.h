#pragma once
// The options of tarvelo-calc, one row each in Options.cpp: its name, its argument, its text in
// --help, what the completion offers after it, the mode it chooses or the option it modifies.
// The parser (CommandLine.cpp), --help, the completion's list of options and the messages that
// name an option are made from the rows; the completion's arms for an option's argument are
// held to them when it is generated (docs/man/keys.cpp), and tests/docs checks that the manual
// page describes each option of --help. A new option is a row, its case in TakeOption
// (CommandLine.cpp), what its mode does with it, its entry in the manual page, and its test.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fit/OwnSizes.h"

namespace tarvelo::cli {

// What the program does with its calculations.
enum class Mode {
  Calculate,    // each FILE (or the settings alone) as the window's Calculate does
  Fit,          // each at the greatest video rate that fits
  FitTogether,  // all at one video rate, their sum within the limit
  Accuracy,     // the report of how right the estimates were, nothing fitted
  Help,         // the usage text
  Version,
};

// How the results are written: a table for a person (the default), or one JSON object per line
// (--json).
enum class Form {
  Table,
  Json,
};

// The options, in the order of the table.
enum class Opt {
  Json,
  Old,
  Fit,
  Margin,
  Together,
  Calibration,
  Confidence,
  KeepOutliers,
  Accuracy,
  WriteCalibration,
  Save,
  Help,
  Version,
  End,
};

// A set of options, one bit each.
using OptSet = std::uint32_t;
constexpr OptSet Bit(Opt o) { return OptSet{1} << static_cast<int>(o); }
constexpr OptSet Bits(std::initializer_list<Opt> opts) {
  OptSet set = 0;
  for (const Opt o : opts) set |= Bit(o);
  return set;
}

// What the bash completion offers for an option's argument.
enum class Offer {
  Nothing,  // a value is typed (a size, a percentage), or the option takes none
  Discs,    // the discs that a SIZE may name
  Files,    // file names
};

struct Option {
  Opt id;
  std::string_view name;        // "--fit"
  std::string_view alias{};     // a short name that --help shows before it ("-h"), or none
  std::string_view argument{};  // as --help names it ("SIZE"); none for an option without one
  std::string_view needs{};     // what it needs, in the message for a missing argument ("a SIZE")
  bool percent = false;         // a "%" as the next argument belongs to its value ("--margin 2 %")
  Offer offer = Offer::Nothing;
  std::optional<Mode> mode{};  // the mode it chooses; of the options given, the last row's counts
  std::optional<Opt> with{};   // the option it modifies, which must be given too
  OptSet without = 0;          // the options that must not be given with it
  // Its text in --help, in lines of at most 63 characters (the column after the names); or,
  // filled, one paragraph that --help fills into such lines once its lists are put in.
  std::string_view help{};
  bool filled = false;
};

// Every option, in the order of --help.
std::span<const Option> Options();
const Option& OptionOf(Opt id);
inline std::string Name(Opt id) { return std::string(OptionOf(id).name); }

// Whether a mode answers at once, whatever else the command line holds.
constexpr bool Answers(Mode m) { return m == Mode::Help || m == Mode::Version; }

// The text of --help: the usage, the keys of the calculation file, the figures, the options
// from the table and the exit statuses, in lines of at most 80 characters.
std::string HelpText(std::span<const NamedSize> ownSizes = {});

}  // namespace tarvelo::cli
