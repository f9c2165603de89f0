#pragma once
// The command line of tarvelo-calc, [OPTIONS] [FILE ...] [KEY=VALUE ...], read into a plan:
// the mode, and what that mode and each calculation take. Nothing in it is filled in later.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Calibration.h"
#include "cli/Options.h"
#include "cli/Settings.h"
#include "cli/UsageError.h"
#include "fit/Fit.h"
#include "fit/OwnSizes.h"

namespace tarvelo::cli {

// What every calculation takes beyond its FILE.
struct Inputs {
  bool old = false;                 // the FILEs are old files of one value per line
  std::vector<Setting> settings;    // KEY=VALUE, applied after the FILE is loaded
  std::optional<std::string> save;  // --save FILE: where a calculation that gave results goes
};

// The modes Fit and FitTogether.
struct FitPlan {
  FitLimit limit;                              // --fit SIZE less --margin
  std::optional<std::string> note;             // about a SIZE that may have meant a disc
  std::optional<CalibrationPlan> calibration;  // --calibration and how to apply it
};

struct Plan {
  Mode mode = Mode::Calculate;
  Form form = Form::Table;
  std::vector<std::string> files;  // as given; "-" is standard input
  Inputs inputs;
  std::optional<FitPlan> fit;                   // in the modes Fit and FitTogether
  std::optional<std::string> writeCalibration;  // in the mode Accuracy: --write-calibration
};

// Options may stand anywhere before "--"; after it every argument is a FILE or a KEY=VALUE.
// An argument that holds "=" is a KEY=VALUE, any other a FILE, and the FILEs come first, so a
// FILE after a KEY=VALUE is a KEY=VALUE without "=". An option's argument follows it, as the
// next argument or after "="; a percentage may be followed by its sign as an argument of its
// own ("--margin 2 %"). With --help or --version anywhere among the options nothing else is
// checked. Throws UsageError for the first of these that is wrong: an argument in the order
// given (an unknown option, an option's value, a KEY=VALUE that the window would not take
// whole: ParseSetting); then, in the order of the table, an option given without the one it
// modifies or with one it excludes; then --fit's SIZE less the margin below 1 Mb, --accuracy
// without FILEs, --save with more than one FILE to read; last, nothing to calculate (no FILE
// and no KEY=VALUE).
// SIZE of --fit may name a size of the user's own.
Plan ParseCommandLine(std::span<const std::string_view> args,
                      std::span<const NamedSize> ownSizes = {});

}  // namespace tarvelo::cli
