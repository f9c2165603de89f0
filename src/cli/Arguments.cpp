#include "cli/Arguments.h"

#include <limits>
#include <string>

namespace tarvelo::cli {

namespace {

bool IsOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

std::int32_t FitSize(std::string_view text) {
  const std::optional<std::int32_t> size = ParseSizeMb(text);
  if (!size)
    throw UsageError("--fit needs a whole number of megabytes, not '" + std::string(text) + "'");
  return *size;
}

void SetSaveFile(Arguments& parsed, std::string_view name) {
  if (parsed.save) throw UsageError("--save may be given once");
  if (name.empty()) throw UsageError("--save needs a FILE to write");
  if (name == "-") throw UsageError("--save writes a file, not standard output ('-')");
  parsed.save = std::string(name);
}

}  // namespace

std::optional<std::int32_t> ParseSizeMb(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

Arguments ParseArguments(std::span<const std::string_view> args) {
  Arguments parsed;
  for (const std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") parsed.help = true;
    if (arg == "--version") parsed.version = true;
  }
  if (parsed.help || parsed.version) return parsed;

  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && IsOption(arg)) {
      if (arg == "--json") {
        parsed.json = true;
      } else if (arg == "--old") {
        parsed.old = true;
      } else if (arg == "--fit") {
        if (i + 1 == args.size()) throw UsageError("--fit needs a SIZE in megabytes");
        parsed.fitMb = FitSize(args[++i]);
      } else if (arg.starts_with("--fit=")) {
        parsed.fitMb = FitSize(arg.substr(6));
      } else if (arg == "--save") {
        if (i + 1 == args.size()) throw UsageError("--save needs a FILE to write");
        SetSaveFile(parsed, args[++i]);
      } else if (arg.starts_with("--save=")) {
        SetSaveFile(parsed, arg.substr(7));
      } else {
        throw UsageError("unknown option '" + std::string(arg) + "'");
      }
    } else if (arg.find('=') != std::string_view::npos) {
      std::optional<Setting> setting = ParseSetting(arg);
      if (!setting)
        throw UsageError("unknown key '" + std::string(arg.substr(0, arg.find('='))) + "'");
      parsed.settings.push_back(std::move(*setting));
    } else if (!parsed.settings.empty()) {
      throw UsageError(
          "'" + std::string(arg) +
          "' is no KEY=VALUE: it has no '=', and every FILE comes before the settings");
    } else {
      parsed.files.emplace_back(arg);
    }
  }
  if (parsed.save && parsed.files.size() != 1)
    throw UsageError("--save needs exactly one FILE to read, not " +
                     std::to_string(parsed.files.size()));
  return parsed;
}

}  // namespace tarvelo::cli
