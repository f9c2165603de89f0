/*
 * Reads the command line into one Arguments value or throws UsageError with a text for the user. A
 * first pass looks only for --help and --version, a second takes the arguments in order, and the
 * checks between options come last, once all of them are known. The helpers share the loop's
 * index: one that takes its value from the next argument moves the index past it.
 */
#include "cli/Arguments.h"

#include <string>

#include "core/Sizes.h"

namespace tarvelo::cli {

namespace {

// A lone "-" is not an option: it goes on to be taken as a FILE, standard input.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// A second --save is refused, unlike a second --fit or --margin, which replaces the first.
void SetSaveFile(Arguments& parsed, std::string_view name) {
  if (parsed.save) throw UsageError("--save may be given once");
  if (name.empty()) throw UsageError("--save needs a FILE to write");
  if (name == "-") throw UsageError("--save writes a file, not standard output ('-')");
  parsed.save = std::string(name);
}

// An option's value: after "=" in the same argument, or the next argument.
std::string_view ValueOf(std::string_view option, std::span<const std::string_view> args,
                         std::size_t& i, const char* what) {
  // The caller must have matched the option already, so a longer argument can only go on with "=".
  // "--fit=" gives an empty value, which is left to the caller to judge, while "--fit" as the last
  // argument throws here.
  const std::string_view arg = args[i];
  if (arg.size() > option.size() && arg[option.size()] == '=') return arg.substr(option.size() + 1);
  if (i + 1 == args.size()) throw UsageError(std::string(option) + " needs " + what);
  return args[++i];
}

// The value of an option that takes a percentage: a blank before the sign ("--margin 2 %")
// makes the sign an argument of its own, which belongs to the value.
std::string PercentValueOf(std::string_view option, std::span<const std::string_view> args,
                           std::size_t& i, const char* what) {
  std::string value(ValueOf(option, args, i, what));
  // This also holds after the "=" form: "--margin=2 %" typed as two arguments gives "2 %".
  if (i + 1 < args.size() && args[i + 1] == "%") {
    value += " %";
    ++i;
  }
  return value;
}

// The test for "=" keeps a longer name from passing as a shorter one: "--fitting" is not "--fit"
// and ends as an unknown option.
bool IsOptionWithValue(std::string_view arg, std::string_view option) {
  return arg == option ||
         (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
}

// A plain number that is the label of a CD ("700" for a CD sold as "700 MB") counts as so many
// Mb, which such a CD holds more of; the note names the disc. Nothing for any other size.
std::optional<std::string> DiscLabelNote(const std::string& text, const Size& size) {
  // A unit or any other letter means the size was spelled out, so there is nothing to point out.
  if (text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  for (const Medium& medium : Media()) {
    const std::string_view name = medium.name;
    if (!name.starts_with("cd")) continue;
    // The rest of a medium's name after "cd" must begin with a number, or std::stoll throws. For
    // "cd700" the label is "700".
    const std::string label(name.substr(2));
    // The label is scaled to bytes and then to millionths of a byte, the unit of microBytes: 700
    // becomes 700,000,000 bytes, or 7 followed by 14 zeros. The comparison is on the size, not on
    // the text as typed.
    if (size.microBytes != std::stoll(label) * Exact{kBytesPerMb} * kBytesPerMb) continue;
    return "--fit " + text + " is " + label + " Mb of 1,000,000 bytes; a CD sold as " + label +
           " MB holds " + std::to_string(medium.bytes / kBytesPerMb) + " Mb: --fit " +
           std::string(name);
  }
  return std::nullopt;
}

// A percentage above 0 and up to 100, "90" or "90%", as a share of 1.
std::optional<double> Share(std::string_view text) {
  // The sign is taken off and put back so that "90" and "90%" both reach ParseMargin as "90%";
  // without it "90" would be read as a size.
  if (text.ends_with('%')) text.remove_suffix(1);
  const std::optional<Margin> percent = ParseMargin(std::string(text) + "%");
  if (!percent || percent->microPercent <= 0) return std::nullopt;
  // microPercent counts millionths of a percent, so 90% is 90,000,000 and gives 0.9.
  return static_cast<double>(percent->microPercent) / 1e8;
}

}  // namespace

Arguments ParseArguments(std::span<const std::string_view> args) {
  Arguments parsed;
  // Done before anything is checked, so that "--help" still works next to a wrong option. It stops
  // at "--", after which "--help" is no longer an option.
  for (const std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") parsed.help = true;
    if (arg == "--version") parsed.version = true;
  }
  if (parsed.help || parsed.version) return parsed;

  // Kept aside until the loop ends: --margin may stand before --fit, and the limit needs both.
  std::optional<Size> fit;
  std::optional<Margin> margin;
  std::string fitText, marginText;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is dropped; a second one is an ordinary argument.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && IsOption(arg)) {
      if (arg == "--json") {
        parsed.json = true;
      } else if (arg == "--old") {
        parsed.old = true;
      } else if (arg == "--together") {
        parsed.together = true;
      } else if (IsOptionWithValue(arg, "--fit")) {
        fitText = ValueOf("--fit", args, i, "a SIZE");
        fit = ParseSize(fitText);
        if (!fit) throw UsageError("--fit: '" + fitText + "' is no size; give " + SizeForms());
        // Set on each --fit, so a repeated option leaves no note about the size it replaced.
        parsed.fitNote = DiscLabelNote(fitText, *fit);
      } else if (IsOptionWithValue(arg, "--margin")) {
        marginText = PercentValueOf("--margin", args, i, "a size or a percentage");
        margin = ParseMargin(marginText);
        if (!margin)
          throw UsageError("--margin: '" + marginText + "' is no size; give " + SizeForms() +
                           ", or a percentage of SIZE up to 100 (1.5%)");
      } else if (arg == "--keep-outliers") {
        parsed.keepOutliers = true;
      } else if (arg == "--accuracy") {
        parsed.accuracy = true;
      } else if (IsOptionWithValue(arg, "--calibration")) {
        parsed.calibrationSource = std::string(ValueOf("--calibration", args, i, "a SOURCE"));
        if (parsed.calibrationSource->empty())
          throw UsageError(
              "--calibration needs a SOURCE: a folder of calculation files or a "
              "calibration file");
      } else if (IsOptionWithValue(arg, "--confidence")) {
        const std::string text = PercentValueOf("--confidence", args, i, "a percentage");
        parsed.confidence = Share(text);
        if (!parsed.confidence)
          throw UsageError("--confidence: '" + text +
                           "' is no percentage above 0 and up to 100 (90 or 90%)");
      } else if (IsOptionWithValue(arg, "--write-calibration")) {
        const std::string_view name = ValueOf("--write-calibration", args, i, "a FILE to write");
        if (name.empty() || name == "-")
          throw UsageError("--write-calibration needs a FILE to write");
        parsed.writeCalibration = std::string(name);
      } else if (IsOptionWithValue(arg, "--save")) {
        SetSaveFile(parsed, ValueOf("--save", args, i, "a FILE to write"));
      } else {
        throw UsageError("unknown option '" + std::string(arg) + "'");
      }
    } else if (arg.find('=') != std::string_view::npos) {
      // Options were dealt with above, so the "=" in "--fit=700" never leads here. A FILE whose
      // name holds "=" does, and is read as a setting.
      parsed.settings.push_back(ParseSetting(arg));  // throws UsageError for a wrong one
    } else if (!parsed.settings.empty()) {
      throw UsageError(
          "'" + std::string(arg) +
          "' is no KEY=VALUE: it has no '=', and every FILE comes before the settings");
    } else {
      parsed.files.emplace_back(arg);
    }
  }

  // From here on the order of the checks decides which message the user sees when several rules
  // are broken.
  if (parsed.accuracy) {
    if (parsed.files.empty()) throw UsageError("--accuracy needs the FILEs to report on");
    if (fit || parsed.save) throw UsageError("--accuracy goes with neither --fit nor --save");
  }
  if (parsed.writeCalibration && !parsed.accuracy)
    throw UsageError("--write-calibration goes with --accuracy");
  // The options that need --calibration are checked after this, so they need --fit as well.
  if (parsed.calibrationSource && !fit) throw UsageError("--calibration goes with --fit");
  if (parsed.confidence && !parsed.calibrationSource)
    throw UsageError("--confidence goes with --calibration");
  if (parsed.keepOutliers && !parsed.calibrationSource)
    throw UsageError("--keep-outliers goes with --calibration");
  // Settings alone are enough, so --save also works with no FILE to read.
  if (parsed.files.empty() && parsed.settings.empty())
    throw UsageError("nothing to calculate: give a FILE or KEY=VALUEs (see tarvelo-calc --help)");
  if (margin && !fit) throw UsageError("--margin goes with --fit");
  if (parsed.together && !fit) throw UsageError("--together goes with --fit");
  if (fit) {
    // Below 1 Mb no calculation can fit, whatever it holds: the command line is wrong.
    parsed.fitLimitMb = LimitMb(*fit, margin.value_or(Margin{}));
    // The text names the margin only if one was given. Without this check a limit of zero or less
    // would reach the fit.
    if (*parsed.fitLimitMb < 1)
      throw UsageError("--fit " + fitText + (margin ? " less --margin " + marginText : "") +
                       " leaves no room: less than 1 Mb");
  }
  if (parsed.save && parsed.files.size() > 1)
    throw UsageError("--save takes at most one FILE to read, not " +
                     std::to_string(parsed.files.size()));
  return parsed;
}

}  // namespace tarvelo::cli
