#pragma once
// The command line of tarvelo-calc: [OPTIONS] [FILE ...] [KEY=VALUE ...].

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Settings.h"

namespace tarvelo::cli {

// Wrong use of the command line; the message is the one-line reason.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& reason) : std::runtime_error(reason) {}
};

struct Arguments {
  bool help = false;
  bool version = false;
  bool json = false;
  bool old = false;                   // the FILEs are old files of one value per line
  std::optional<std::int32_t> fitMb;  // --fit SIZE: the probable total to stay within
  std::optional<std::string> save;    // --save FILE: where the calculation is written
  std::vector<std::string> files;     // as given; "-" is standard input
  std::vector<Setting> settings;
};

// Options may stand anywhere before "--"; after it every argument is a FILE or a KEY=VALUE.
// An argument that holds "=" is a KEY=VALUE, any other a FILE, and the FILEs come first, so a
// FILE after a KEY=VALUE is a KEY=VALUE without "=". Throws UsageError. With --help or
// --version anywhere among the options nothing else is checked. --save needs exactly one FILE
// to read and a name to write that is neither empty nor "-".
Arguments ParseArguments(std::span<const std::string_view> args);

// A SIZE for --fit: a whole number of megabytes, decimal digits only, at most 2147483647.
std::optional<std::int32_t> ParseSizeMb(std::string_view text);

}  // namespace tarvelo::cli
