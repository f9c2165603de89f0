#pragma once
// The command line of tarvelo-calc: [OPTIONS] [FILE ...] [KEY=VALUE ...].

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Outcome.h"
#include "cli/Settings.h"
#include "cli/UsageError.h"

namespace tarvelo::cli {

struct Arguments {
  bool help = false;
  bool version = false;
  bool json = false;
  bool old = false;                        // the FILEs are old files of one value per line
  std::optional<std::int64_t> fitLimitMb;  // --fit SIZE less --margin: the probable total's limit
  std::optional<std::string> fitNote;      // about a SIZE that may have meant a disc
  bool together = false;                   // --together: one rate, the FILEs' sum within it
  std::optional<std::string> calibrationSource;  // --calibration: a folder or calibration file
  std::optional<double> confidence;              // --confidence: a share above 0, up to 1
  bool keepOutliers = false;                     // --keep-outliers: learn from them too
  std::optional<Learned> learned;                // what the source taught, once read
  bool accuracy = false;                         // --accuracy: the report, nothing fitted
  std::optional<std::string> writeCalibration;   // --write-calibration FILE, with --accuracy
  std::optional<std::string> save;               // --save FILE: where the calculation is written
  std::vector<std::string> files;                // as given; "-" is standard input
  std::vector<Setting> settings;
};

// Options may stand anywhere before "--"; after it every argument is a FILE or a KEY=VALUE.
// An argument that holds "=" is a KEY=VALUE, any other a FILE, and the FILEs come first, so a
// FILE after a KEY=VALUE is a KEY=VALUE without "=". The percentage of --margin or
// --confidence may be followed by its sign as an argument of its own ("--margin 2 %"). Throws
// UsageError. With --help or --version anywhere among the options nothing else is checked.
// Without a FILE or a KEY=VALUE there is nothing to calculate. A KEY=VALUE must name a key and
// a value that the window takes whole (ParseSetting). --margin, --together and --calibration
// need --fit, --confidence and --keep-outliers need --calibration, and SIZE less the margin must be
// 1 Mb or more.
// --save takes at most one FILE to read and a name to write that is neither empty nor "-".
// --accuracy needs FILEs and goes with neither --fit nor --save; --write-calibration needs
// --accuracy.
Arguments ParseArguments(std::span<const std::string_view> args);

}  // namespace tarvelo::cli
