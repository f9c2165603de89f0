#include "cli/CommandLine.h"

#include <string>

#include "fit/Sizes.h"

namespace tarvelo::cli {

namespace {

// The command line as it is read: the plan so far, which options were given, and what the
// plan takes only once every argument is read.
struct Reading {
  Plan plan;
  std::span<const NamedSize> ownSizes;
  OptSet given = 0;
  bool optionsEnded = false;
  std::optional<Size> fit;
  std::string fitText;
  std::optional<Margin> margin;
  std::string marginText;
  CalibrationPlan calibration;
};

bool IsOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

std::string Named(const Option& o, const std::string& text) { return std::string(o.name) + text; }

// "--fit needs a SIZE"
std::string Needs(const Option& o) { return Named(o, " needs " + std::string(o.needs)); }

// Whether the argument is the option's name or its alias, as a whole.
bool IsNamed(std::string_view arg, const Option& o) {
  return arg == o.name || (!o.alias.empty() && arg == o.alias);
}

// The row that an option argument names: by its name or alias, or for an option that takes a
// value also as "NAME=VALUE"; nothing for an unknown option.
const Option* Find(std::string_view arg) {
  for (const Option& o : Options()) {
    if (IsNamed(arg, o)) return &o;
    if (!o.argument.empty() && arg.starts_with(o.name) && arg.size() > o.name.size() &&
        arg[o.name.size()] == '=')
      return &o;
  }
  return nullptr;
}

// An option's value: after "=" in the same argument, or the next argument. A blank before the
// sign of a percentage ("--margin 2 %") makes the sign an argument of its own, which belongs
// to the value.
std::string ValueOf(const Option& o, std::span<const std::string_view> args, std::size_t& i) {
  const std::string_view arg = args[i];
  std::string value;
  if (arg.size() > o.name.size() && arg[o.name.size()] == '=') {
    value = arg.substr(o.name.size() + 1);
  } else {
    if (i + 1 == args.size()) throw UsageError(Needs(o));
    value = args[++i];
  }
  if (o.percent && i + 1 < args.size() && args[i + 1] == "%") {
    value += " %";
    ++i;
  }
  return value;
}

// A plain number that is the label of a CD ("700" for a CD sold as "700 MB") counts as so many
// Mb, which such a CD holds more of; the note names the disc. Nothing for any other size.
std::optional<std::string> DiscLabelNote(const std::string& text, const Size& size) {
  if (text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  const std::string fit = Name(Opt::Fit);
  for (const Medium& medium : Media()) {
    const std::string_view name = medium.name;
    if (!name.starts_with("cd")) continue;
    const std::string label(name.substr(2));
    if (size.microBytes != std::stoll(label) * Exact{kBytesPerMb} * kBytesPerMb) continue;
    return fit + " " + text + " is " + label + " Mb of 1,000,000 bytes; a CD sold as " + label +
           " MB holds " + std::to_string(medium.bytes / kBytesPerMb) + " Mb: " + fit + " " +
           std::string(name);
  }
  return std::nullopt;
}

// A percentage above 0 and up to 100, "90" or "90%", as a share of 1.
std::optional<double> Share(std::string_view text) {
  if (text.ends_with('%')) text.remove_suffix(1);
  const std::optional<Margin> percent = ParseMargin(std::string(text) + "%");
  if (!percent || percent->microPercent <= 0) return std::nullopt;
  return static_cast<double>(percent->microPercent) / 1e8;
}

// What each option does with its value, as it is read. Which mode it chooses and which options
// it needs or excludes are its row's.
void TakeOption(Reading& r, const Option& o, const std::string& value) {
  switch (o.id) {
    case Opt::Json: r.plan.form = Form::Json; break;
    case Opt::Old: r.plan.inputs.old = true; break;
    case Opt::Fit:
      r.fitText = value;
      r.fit = ParseFitSize(value, r.ownSizes);
      if (!r.fit)
        throw UsageError(
            Named(o, ": '" + value + "' is no size; give " + FitSizeForms(r.ownSizes)));
      break;
    case Opt::Margin:
      r.marginText = value;
      r.margin = ParseMargin(value);
      if (!r.margin)
        throw UsageError(Named(o, ": '" + value + "' is no size; give " + SizeForms() +
                                      ", or a percentage of SIZE up to 100 (1.5%)"));
      break;
    case Opt::Calibration:
      if (value.empty())
        throw UsageError(Needs(o) + ": a folder of calculation files or a calibration file");
      r.calibration.source = value;
      break;
    case Opt::Confidence:
      r.calibration.asked.confidence = Share(value);
      if (!r.calibration.asked.confidence)
        throw UsageError(
            Named(o, ": '" + value + "' is no percentage above 0 and up to 100 (90 or 90%)"));
      break;
    case Opt::KeepOutliers: r.calibration.asked.keepOutliers = true; break;
    case Opt::WriteCalibration:
      if (value.empty() || value == "-") throw UsageError(Needs(o));
      r.plan.writeCalibration = value;
      break;
    case Opt::Save:
      if (r.plan.inputs.save) throw UsageError(Named(o, " may be given once"));
      if (value.empty()) throw UsageError(Needs(o));
      if (value == "-") throw UsageError(Named(o, " writes a file, not standard output ('-')"));
      r.plan.inputs.save = value;
      break;
    case Opt::End: r.optionsEnded = true; break;
    case Opt::Together:  // only its mode
    case Opt::Accuracy:
    case Opt::Help:  // answered before the options are read
    case Opt::Version: break;
  }
}

bool Given(const Reading& r, Opt id) { return (r.given & Bit(id)) != 0; }

// "--fit nor --save": the options of a set, in the table's order, for a "neither".
std::string NeitherNor(OptSet set) {
  std::string text;
  for (const Option& o : Options())
    if (set & Bit(o.id)) text += (text.empty() ? "" : " nor ") + std::string(o.name);
  return text;
}

// Each option given with the one it modifies and without those it excludes, in the table's
// order.
void CheckCompanions(const Reading& r) {
  for (const Option& o : Options()) {
    if (!Given(r, o.id)) continue;
    if (o.with && !Given(r, *o.with)) throw UsageError(Named(o, " goes with " + Name(*o.with)));
    if (r.given & o.without)
      throw UsageError(Named(o, " goes with neither " + NeitherNor(o.without)));
  }
}

// The mode: of the options given, the last row that chooses one; Calculate without such a row.
Mode ModeOf(const Reading& r) {
  Mode mode = Mode::Calculate;
  for (const Option& o : Options())
    if (Given(r, o.id) && o.mode) mode = *o.mode;
  return mode;
}

}  // namespace

Plan ParseCommandLine(std::span<const std::string_view> args, std::span<const NamedSize> ownSizes) {
  // --help and --version answer whatever else stands among the options, the first of them in
  // the table if both do.
  for (const Option& o : Options()) {
    if (!o.mode || !Answers(*o.mode)) continue;
    for (const std::string_view arg : args) {
      if (arg == OptionOf(Opt::End).name) break;
      if (IsNamed(arg, o)) {
        Plan answer;
        answer.mode = *o.mode;
        return answer;
      }
    }
  }

  Reading r;
  r.ownSizes = ownSizes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!r.optionsEnded && IsOption(arg)) {
      const Option* o = Find(arg);
      if (!o) throw UsageError("unknown option '" + std::string(arg) + "'");
      const std::string value = o->argument.empty() ? std::string() : ValueOf(*o, args, i);
      r.given |= Bit(o->id);
      TakeOption(r, *o, value);
    } else if (arg.find('=') != std::string_view::npos) {
      r.plan.inputs.settings.push_back(ParseSetting(arg));  // throws UsageError for a wrong one
    } else if (!r.plan.inputs.settings.empty()) {
      throw UsageError(
          "'" + std::string(arg) +
          "' is no KEY=VALUE: it has no '=', and every FILE comes before the settings");
    } else {
      r.plan.files.emplace_back(arg);
    }
  }

  CheckCompanions(r);
  Plan& plan = r.plan;
  plan.mode = ModeOf(r);
  if (r.fit) {
    // Below 1 Mb no calculation can fit, whatever it holds: the command line is wrong.
    FitPlan& fit = plan.fit.emplace();
    fit.limit = {LimitMb(*r.fit, r.margin.value_or(Margin{})),
                 LimitBytes(*r.fit, r.margin.value_or(Margin{}))};
    if (fit.limit.mb < 1)
      throw UsageError(Name(Opt::Fit) + " " + r.fitText +
                       (r.margin ? " less " + Name(Opt::Margin) + " " + r.marginText : "") +
                       " leaves no room: less than 1 Mb");
    fit.note = DiscLabelNote(r.fitText, *r.fit);
    if (Given(r, Opt::Calibration)) fit.calibration = r.calibration;
  }
  if (plan.mode == Mode::Accuracy && plan.files.empty())
    throw UsageError(Name(Opt::Accuracy) + " needs the FILEs to report on");
  if (plan.inputs.save && plan.files.size() > 1)
    throw UsageError(Name(Opt::Save) + " takes at most one FILE to read, not " +
                     std::to_string(plan.files.size()));
  if (plan.files.empty() && plan.inputs.settings.empty())
    throw UsageError("nothing to calculate: give a FILE or KEY=VALUEs (see tarvelo-calc " +
                     Name(Opt::Help) + ")");
  return plan;
}

}  // namespace tarvelo::cli
