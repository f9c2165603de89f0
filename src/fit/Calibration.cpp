/*
 * Turns finished files, each with an actual size and, where known, what its rates ask for, into
 * the factor that a fit reckons with. LearnCalibration takes them from a folder's accuracy report
 * or from a calibration file, whose text CalibrationText writes and ReadCalibrationText parses.
 * ApplyCalibration runs Outliers over the list, sets aside the files it names unless they are
 * kept, narrows the rest to the fitted kinds where there are enough, and derives factor, spread
 * and limit. Reasons travel in a vector parallel to the files, matched by index alone.
 */
#include "fit/Calibration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <tuple>

#include "fit/Fit.h"
#include "storage/CodePage.h"
#include "storage/FileIo.h"
#include "storage/IniFile.h"

namespace tarvelo {

namespace {

// Six decimals, both for writing a figure and for comparing a section's ratio with the list in
// ReadCalibrationText. Both uses must round alike, or a file would fail that comparison.
std::string Number(double value) { return Fixed(value, 6); }

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Where an outlier's reason says this, the encoder did not follow the rate.
constexpr std::string_view kDidNotFollow = "the encoder did not follow the rate";

// The reason a file is an outlier by its rates, if it is one.
std::optional<std::string> OffRate(const FinishedFile& f) {
  // The comparison is written so that a NaN is refused along with zero and negative sizes, before
  // the division.
  if (!f.askedMb || !(*f.askedMb > 0)) return std::nullopt;
  // The signed share by which the size misses: 115 Mb against 100 asked gives 0.15, reported as
  // "15.0 % above". The container is not counted here, unlike in RatesRatio.
  const double off = f.actualMb / *f.askedMb - 1;
  if (std::fabs(off) <= kOffRate) return std::nullopt;
  return "its size is " + Fixed(std::fabs(off) * 100, 1) + " % " + (off > 0 ? "above" : "below") +
         " the " + Fixed(*f.askedMb, 1) +
         " Mb that its rates ask for: " + std::string(kDidNotFollow) + ", or the size is a slip";
}

// The reason that f and other, one movie recorded at two rates that ask for sizes at least
// kOffRate apart, show an encoder that did not follow the rate.
std::optional<std::string> NotFollowed(const FinishedFile& f, const FinishedFile& other) {
  // The figures first: they rule out most pairs at once.
  if (!f.recording || !other.recording || f.recording->videoRate == other.recording->videoRate ||
      !f.askedMb || !other.askedMb || !(*f.askedMb > 0) || !(*other.askedMb > 0))
    return std::nullopt;
  // Both differences run from f to other, so swapping the two files flips both signs and leaves
  // their quotient as it was. Each file of such a pair can therefore be named.
  const double asked = *other.askedMb - *f.askedMb, size = other.actualMb - f.actualMb;
  // The first test also keeps a zero difference out of the division below it. With 100 and 120 Mb
  // asked and 100 and 104 Mb actual, 20 is at least 10 and 4 / 20 = 0.2 is under kFollowedShare,
  // so the pair did not follow. A size that moved the wrong way gives a negative quotient and is
  // caught too.
  if (!(std::fabs(asked) >= kOffRate * std::min(*f.askedMb, *other.askedMb)) ||
      size / asked >= kFollowedShare || !f.kind || f.kind != other.kind ||
      f.recording->movie != other.recording->movie)
    return std::nullopt;
  return other.name + " holds the same movie at " + std::to_string(other.recording->videoRate) +
         " kbit/s against " + std::to_string(f.recording->videoRate) + " here: its rates ask for " +
         Fixed(std::fabs(asked), 1) + " Mb " + (asked > 0 ? "more" : "less") +
         ", and it came out " + Fixed(std::fabs(size), 2) + " Mb " +
         (size >= 0 ? "larger" : "smaller") + ": " + std::string(kDidNotFollow);
}

// Accepts a number only when it fills the whole text: an empty text, a leading blank or trailing
// characters give nothing. from_chars also parses "inf" and "nan", hence the test for a finite
// value.
std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> FinishedFile::RatesRatio() const {
  if (!askedMb || !(*askedMb > 0)) return std::nullopt;
  // An unknown container counts as zero. With 702.1 Mb actual, 699.75 asked and 7.413 of container
  // the ratio is 702.1 / 707.163, about 0.993.
  return actualMb / (*askedMb + containerMb.value_or(0));
}

namespace {

// A report's entry as a calibration knows it; one that does not count says why.
FinishedFile FinishedOf(const AccuracyEntry& e) {
  // The figures are copied even when the entry was skipped, so a reader of the result must test
  // why before using them.
  FinishedFile f;
  f.name = BaseName(e.file.value_or("-"));
  f.why = e.skipped;
  f.ratio = e.ratio;
  f.actualMb = e.actualMb;
  f.askedMb = e.askedMb;
  f.containerMb = e.containerMb;
  f.bitsPerPixel = e.bitsPerPixel;
  f.kind = e.KindOf();
  f.recording = e.recording;
  return f;
}

}  // namespace

std::vector<FinishedFile> FinishedFiles(const AccuracyReport& report) {
  std::vector<FinishedFile> files;
  for (const AccuracyEntry& e : report.entries)
    if (!e.skipped || *e.skipped != kNoActualSize) files.push_back(FinishedOf(e));
  return files;
}

// Works in three passes, each passing over files that already have a reason: size against rates,
// pairs of one movie, then ratio against the rest of the kind. The order matters, because the last
// pass takes its median only from files that the first two left alone.
std::vector<std::optional<std::string>> Outliers(std::span<const FinishedFile> files) {
  std::vector<std::optional<std::string>> reasons(files.size());
  // The files that count by kind, and by movie within a kind, each in the order of the files;
  // a file of no recorded kind cannot be told from an unlike one.
  using KindKey = std::tuple<std::string, std::string, std::string, bool>;
  std::map<KindKey, std::vector<std::size_t>> kinds;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file that did not count keeps an empty reason and joins no group, so it neither is an
    // outlier nor helps to judge another file.
    if (files[i].why) continue;
    reasons[i] = OffRate(files[i]);
    if (const std::optional<Kind>& k = files[i].kind)
      kinds[{k->codec, k->mode, k->movieType, k->shortPlay}].push_back(i);
  }
  for (const auto& [kind, ofKind] : kinds) {
    // Only files with a recording can be paired. A file that already has a reason is not judged
    // again, but it still serves as the other half of a pair.
    std::map<std::string, std::vector<std::size_t>> movies;
    for (const std::size_t i : ofKind)
      if (files[i].recording) movies[files[i].recording->movie].push_back(i);
    for (const auto& [movie, ofMovie] : movies)
      for (const std::size_t i : ofMovie)
        for (std::size_t j = 0; j < ofMovie.size() && !reasons[i]; ++j)
          if (ofMovie[j] != i) reasons[i] = NotFollowed(files[i], files[ofMovie[j]]);
  }
  // Each file against the others of its kind that follow their rates: the median of those
  // others is that of the sorted ratios of the kind without one of its own value.
  for (const auto& [kind, ofKind] : kinds) {
    std::vector<double> sorted;
    for (const std::size_t i : ofKind)
      if (!reasons[i]) sorted.push_back(files[i].ratio);
    // A file needs kFarOthers others beside itself, so with kFarOthers at 2 a kind of fewer than
    // three remaining ratios is not judged.
    if (sorted.size() < kFarOthers + 1) continue;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t others = sorted.size() - 1;
    for (const std::size_t i : ofKind) {
      // Such a file's ratio is not in sorted, so looking up its place would drop another file's
      // value from the median.
      if (reasons[i]) continue;
      const double ratio = files[i].ratio;
      // The place of the file's own value, which the lambda below steps over. For 2.10 in 0.99,
      // 1.00, 1.02, 2.10 it is 3, and the median of the others is 1.00, so 2.10 is far off. Among
      // equal ratios the first is dropped, which leaves the same values. sorted itself stays
      // unchanged, so the order of the files does not affect the outcome.
      const auto own = static_cast<std::size_t>(
          std::lower_bound(sorted.begin(), sorted.end(), ratio) - sorted.begin());
      const double median =
          QuantileOfSorted(others, 0.5, [&](std::size_t t) { return sorted[t < own ? t : t + 1]; });
      // The limits are a factor either way, not a difference: around a median of 1.00 a ratio is
      // far above 1.15 or below about 0.87.
      if (ratio > median * kFarFactor || ratio * kFarFactor < median)
        reasons[i] = "its ratio " + Times(ratio) + " is far from " + Times(median) +
                     ", the median of the " + std::to_string(others) +
                     " other files of its kind: a slip, or unlike them";
    }
  }
  return reasons;
}

std::vector<std::optional<std::string>> Outliers(const AccuracyReport& report) {
  std::vector<FinishedFile> files;
  // Every entry goes in, the skipped ones too, since OutlierLines uses an index into the result as
  // an index into report.entries.
  for (const AccuracyEntry& e : report.entries) files.push_back(FinishedOf(e));
  return Outliers(files);
}

std::vector<std::string> OutlierLines(const AccuracyReport& report) {
  const std::vector<std::optional<std::string>> outliers = Outliers(report);
  std::vector<std::string> lines;
  bool notFollowed = false;
  for (std::size_t i = 0; i < outliers.size(); ++i) {
    if (!outliers[i]) continue;
    lines.push_back("outlier  " + report.entries[i].file.value_or("-") + ": " + *outliers[i]);
    // Recognises the two rate reasons by the phrase they share. The reason about a far ratio lacks
    // it, so a report with only that kind of outlier gets no closing remark.
    notFollowed = notFollowed || outliers[i]->find(kDidNotFollow) != std::string::npos;
  }
  if (lines.empty()) return lines;
  lines.insert(lines.begin(), "Outliers, which a fit leaves out of what it learns unless kept:");
  if (notFollowed)
    lines.push_back(
        "Where the encoder did not follow the rate, the size follows the material: no fit can "
        "promise the size of a movie like those.");
  return lines;
}

// Needs at least one ratio: the greatest of an empty list would be read from its end.
double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence) {
  if (!confidence) return *std::max_element(ratios.begin(), ratios.end());
  return Quantile(ratios, *confidence);
}

// An empty list gives an empty Ratios value, which ReadCalibrationText takes for no calibration
// file.
std::string CalibrationText(const std::vector<double>& ratios) {
  std::string text = "[Calibration]\r\nFiles=" + std::to_string(ratios.size()) + "\r\nRatios=";
  for (std::size_t i = 0; i < ratios.size(); ++i) text += (i == 0 ? "" : " ") + Number(ratios[i]);
  return text + "\r\n";
}

// Files= and Ratios= cover only the files that count, while the numbered sections cover all of
// them. Three files with the second skipped give Files=2 and the sections File1 to File3.
std::string CalibrationText(std::span<const FinishedFile> files) {
  std::vector<double> ratios;
  for (const FinishedFile& f : files)
    if (!f.why) ratios.push_back(f.ratio);
  std::string text = CalibrationText(ratios);
  // A value ends at its line: names and texts keep their other bytes. One that the reader
  // would trim or unquote (" a.Tvl", "'x'") is put in quotes, which the reader takes off.
  const auto line = [&](const char* key, std::string value) {
    // A line break inside a value would start a new line of the file and could pass for another
    // key or section, so the value is cut there.
    value = value.substr(0, value.find_first_of("\r\n"));
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!value.empty() && (blank(value.front()) || blank(value.back()) ||
                           (value.size() >= 2 && value.front() == value.back() &&
                            (value.front() == '"' || value.front() == '\''))))
      value = '"' + value + '"';
    text += std::string(key) + "=" + value + "\r\n";
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FinishedFile& f = files[i];
    // Numbers must run from 1 without a gap, because the reader stops at the first section it does
    // not find.
    text += "[File" + std::to_string(i + 1) + "]\r\n";
    line("Name", f.name);
    if (f.why) {
      line("Skipped", *f.why);
      continue;
    }
    line("Ratio", Number(f.ratio));
    line("ActualMb", Number(f.actualMb));
    if (f.askedMb) line("AskedMb", Number(*f.askedMb));
    if (f.containerMb) line("ContainerMb", Number(*f.containerMb));
    if (f.bitsPerPixel) line("BitsPerPixel", Number(*f.bitsPerPixel));
    if (f.kind) {
      line("VideoCodec", f.kind->codec);
      line("VariableBitRate", f.kind->mode);
      line("MovieType", f.kind->movieType);
      line("Short", f.kind->shortPlay ? "True" : "False");
    }
    if (f.recording) {
      line("Movie", f.recording->movie);
      line("VideoRate", std::to_string(f.recording->videoRate));
    }
  }
  return text;
}

std::optional<std::vector<FinishedFile>> ReadCalibrationText(std::string_view bytes) {
  const IniFile ini{std::string(bytes)};
  // Values are the program's own, read whole; a missing key reads as a line end, which no
  // value holds.
  const auto value = [&](std::string_view section,
                         std::string_view key) -> std::optional<std::string> {
    std::string v = ini.ReadString(section, key, "\n", std::string::npos);
    if (v == "\n") return std::nullopt;
    return v;
  };
  const std::optional<std::string> list = value("Calibration", "Ratios");
  if (!list) return std::nullopt;
  std::vector<double> ratios;
  // Reads one number at a time and drops it from the front of rest. Only blanks may separate
  // numbers, so "1.02 0.99" gives two ratios, while "1.02,0.99" makes the whole text no
  // calibration file.
  for (std::string_view rest = *list; !rest.empty();) {
    double ratio = 0;
    const auto [next, error] = std::from_chars(rest.data(), rest.data() + rest.size(), ratio);
    // One bad number refuses the whole list. The negated comparison catches NaN as well as zero
    // and negative values.
    if (error != std::errc() || !(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(next - rest.data()));
    if (!rest.empty() && rest.front() != ' ') return std::nullopt;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    ratios.push_back(ratio);
  }
  if (ratios.empty()) return std::nullopt;

  // The sections of the files, [File1] on to the first number missing, when they give each
  // ratio of the list in its order; otherwise the ratios alone.
  std::vector<FinishedFile> files;
  // The place in ratios that the next counting section must match. Skipped sections do not advance
  // it.
  std::size_t next = 0;
  bool whole = true;
  for (std::size_t n = 1; whole && ini.SectionExists("File" + std::to_string(n)); ++n) {
    const std::string section = "File" + std::to_string(n);
    const auto read = [&](std::string_view key) { return value(section, key); };
    FinishedFile& f = files.emplace_back();
    f.name = read("Name").value_or("");
    f.why = read("Skipped");
    if (f.why) continue;
    const std::optional<std::string> ratio = read("Ratio");
    const std::optional<double> number = ratio ? ReadNumber(*ratio) : std::nullopt;
    // Compared as six-decimal text, so 1.021 in the section matches 1.021000 in the list. A
    // missing or unreadable ratio, or more counting sections than ratios, also ends the reading.
    whole = number && next < ratios.size() && Number(*number) == Number(ratios[next++]);
    if (!whole) break;
    f.ratio = *number;
    // From here on a missing or unreadable figure does not refuse the section: the actual size
    // becomes 0 and the optional figures stay empty.
    f.actualMb = ReadNumber(read("ActualMb").value_or("")).value_or(0);
    if (const std::optional<std::string> asked = read("AskedMb")) f.askedMb = ReadNumber(*asked);
    if (const std::optional<std::string> container = read("ContainerMb"))
      f.containerMb = ReadNumber(*container);
    if (const std::optional<std::string> bits = read("BitsPerPixel"))
      f.bitsPerPixel = ReadNumber(*bits);
    const std::optional<std::string> codec = read("VideoCodec"), mode = read("VariableBitRate"),
                                     type = read("MovieType"), shortPlay = read("Short");
    // A kind is set only when all four of its keys are there, since a partial one would be
    // compared with others as if it were complete.
    if (codec && mode && type && shortPlay)
      f.kind = Kind{*codec, *mode, *type, *shortPlay == "True"};
    const std::optional<std::string> movie = read("Movie");
    const std::optional<double> rate = ReadNumber(read("VideoRate").value_or(""));
    // The range is tested before the cast, because converting a double that does not fit the
    // integer is undefined. A rate such as 900.5 leaves the recording empty.
    if (movie && rate && *rate >= 1 && *rate <= INT32_MAX && *rate == std::floor(*rate))
      f.recording = Recording{*movie, static_cast<std::int32_t>(*rate)};
  }
  // All or nothing: with three ratios in the list and only two counting sections, even the two
  // that matched are dropped and the result is "#1" to "#3" without kinds or sizes.
  if (whole && !files.empty() && next == ratios.size()) return files;
  files.clear();
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    FinishedFile& f = files.emplace_back();
    f.name = "#" + std::to_string(i + 1);  // the place of its ratio
    f.ratio = ratios[i];
  }
  return files;
}

// Expects a factor above zero. A limit of 700 and a factor of 1.048 give 667.9, so 667: 667 x
// 1.048 is 699.0, while 668 x 1.048 is 700.1 and over the limit.
std::int64_t CalibratedLimitMb(std::int64_t limitMb, double factor) {
  // No probable total is larger than the greatest whole number of 32 bits, so a tiny factor
  // allows that one, rather than a quotient beyond any integer.
  constexpr auto kGreatest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  auto mb = static_cast<std::int64_t>(
      std::floor(std::min(static_cast<double>(limitMb) / factor, kGreatest)));
  // The division may land one off either way; the test below is the rule itself.
  while (mb > 0 && static_cast<double>(mb) * factor > static_cast<double>(limitMb)) --mb;
  while (mb < kGreatest && static_cast<double>(mb + 1) * factor <= static_cast<double>(limitMb))
    ++mb;
  return mb;
}

std::optional<AppliedCalibration> ApplyCalibration(std::span<const FinishedFile> files,
                                                   std::span<const Kind> fitted,
                                                   const CalibrationAsked& asked,
                                                   std::int64_t limitMb) {
  AppliedCalibration c;
  const std::vector<std::optional<std::string>> outliers = Outliers(files);
  std::vector<const FinishedFile*> candidates;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FinishedFile& f = files[i];
    if (f.why) {
      // A file's own reason for not counting comes first, and keepOutliers does not bring such a
      // file back.
      c.skipped.push_back({f.name, *f.why});
    } else if (outliers[i] && !asked.keepOutliers) {
      c.leftOut.push_back({f.name, *outliers[i]});
    } else {
      candidates.push_back(&f);
      // A single candidate without a kind clears this, and then the files are not narrowed by kind
      // at all.
      c.kindsRecorded = c.kindsRecorded && f.kind.has_value();
    }
  }
  if (candidates.empty()) return std::nullopt;
  c.counted = candidates.size();
  // One candidate without known rates switches them all to actual / probable, because ratios to
  // two different bases cannot share one median or spread. It also means that ratioOf finds a
  // value in every RatesRatio it reads.
  c.onRates = std::all_of(candidates.begin(), candidates.end(),
                          [](const FinishedFile* f) { return f->RatesRatio().has_value(); });
  const auto ratioOf = [&](const FinishedFile* f) {
    return c.onRates ? *f->RatesRatio() : f->ratio;
  };

  // Kinds are kept once each, so that a candidate can match only one of them and does not enter
  // like twice.
  for (const Kind& k : fitted)
    if (std::find(c.kinds.begin(), c.kinds.end(), k) == c.kinds.end()) c.kinds.push_back(k);
  std::vector<const FinishedFile*> used = candidates;
  if (c.kindsRecorded && !c.kinds.empty()) {
    // Each kind must have enough files of its own.
    bool enough = true;
    std::vector<const FinishedFile*> like;
    for (const Kind& k : c.kinds) {
      std::size_t ofKind = 0;
      for (const FinishedFile* f : candidates)
        if (f->kind == k) {
          like.push_back(f);
          ++ofKind;
        }
      enough = enough && ofKind >= kLikeEnough;
    }
    // Set even when the like files are too few, since LikeFilesText reports the number either way.
    c.likeFiles = like.size();
    c.like = enough;
    // Every fitted kind must reach kLikeEnough. If one of two kinds falls short, the like files of
    // the other are not used alone either, and used stays the full list of candidates.
    if (enough) used = std::move(like);
  }

  std::vector<double> ratios;
  for (const FinishedFile* f : used) {
    ratios.push_back(ratioOf(f));
    c.used.push_back(f->name);
  }
  c.files = ratios.size();
  c.median = Quantile(ratios, 0.5);
  c.worst = CalibrationFactor(ratios, std::nullopt);
  c.confidence = asked.confidence;
  c.factor = CalibrationFactor(ratios, asked.confidence);
  // Ratios of 0.98, 1.00 and 1.04 give 0.06 / 2 = 0.03, so with the worst ratio applied becomes
  // 1.07. A single ratio has no gap and would divide by zero, so its spread stays 0.
  if (ratios.size() > 1) {
    const Spread spread = SpreadOf(ratios);
    c.spread = (spread.highest - spread.lowest) / static_cast<double>(ratios.size() - 1);
  }
  c.applied = c.factor + c.spread;
  // For ratios on the rates limitMb stays 0 and is not a limit.
  if (!c.onRates) c.limitMb = CalibratedLimitMb(limitMb, c.applied);
  // An exact comparison, as the worst ratio is one of these very values. Where several files share
  // it the last is named, and a factor that equals no file's ratio leaves factorFile empty.
  for (const FinishedFile* f : used)
    if (ratioOf(f) == c.factor) c.factorFile = f->name;
  // One used file without the figure leaves the least value unset, as a minimum over the rest
  // could be too high.
  if (std::all_of(used.begin(), used.end(),
                  [](const FinishedFile* f) { return f->bitsPerPixel; })) {
    c.leastBitsPerPixel = *used.front()->bitsPerPixel;
    for (const FinishedFile* f : used)
      c.leastBitsPerPixel = std::min(*c.leastBitsPerPixel, *f->bitsPerPixel);
  }
  return c;
}

Learned LearnCalibration(const std::string& source) {
  Learned learned;
  std::error_code failed;
  // With the error code the test does not throw. A path that cannot be examined counts as no
  // folder and goes on to the file read below, which reports why it failed.
  if (std::filesystem::is_directory(source, failed)) {
    std::string error;
    const std::vector<std::string> files = CalculationFilesIn(source, error);
    if (!error.empty()) {
      learned.error = error;
      return learned;
    }
    learned.report = FolderReport(files);
    if (!learned.report->overall) {
      // The report stays in learned beside the error, while files stays empty.
      learned.error =
          "no calculation file in it records an actual size that can be held against its "
          "estimate (see --accuracy)";
      return learned;
    }
    learned.files = FinishedFiles(*learned.report);
    return learned;
  }
  std::string bytes;
  if (const int read = ReadWholeFile(source, bytes); read != 0) {
    learned.error = std::generic_category().message(read);
    return learned;
  }
  if (std::optional<std::vector<FinishedFile>> files = ReadCalibrationText(bytes))
    learned.files = std::move(*files);
  else
    learned.error =
        "no calibration file: no [Calibration] section with Ratios of numbers above zero";
  return learned;
}

std::string LikeFilesText(const AppliedCalibration& c) {
  // Tested first, because ApplyCalibration counts no like files when kinds are not recorded, and
  // the count below would read as 0.
  if (!c.kindsRecorded)
    return "the calibration file records no kinds: all " + FileCount(c.counted) + " are used";
  if (c.kinds.empty()) return "all " + FileCount(c.counted) + " are used";
  std::string kinds;
  for (std::size_t i = 0; i < c.kinds.size(); ++i)
    kinds += (i == 0 ? "" : "; ") + KindText(c.kinds[i]);
  // The verb follows the whole phrase: "1 of 1 file shares", but "1 of 14 files share".
  std::string text = std::to_string(c.likeFiles) + " of " + FileCount(c.counted) +
                     (c.likeFiles == 1 && c.counted == 1 ? " shares " : " share ") + kinds;
  if (!c.like)
    text += "; too few (" + std::to_string(kLikeEnough) +
            (c.kinds.size() > 1 ? " of each kind" : "") + " needed): all " +
            std::to_string(c.counted) + " are used";
  return text;
}

std::string NothingLeftText(std::span<const FinishedFile> files) {
  // Worked out again from the files, since ApplyCalibration returns nothing in this case and its
  // list of those left out is gone.
  const std::vector<std::optional<std::string>> outliers = Outliers(files);
  std::string text =
      "Every finished file was left out as an outlier, so the calibration teaches "
      "nothing:";
  for (std::size_t i = 0; i < files.size(); ++i)
    if (outliers[i]) text += " " + SystemTextToCp1252(files[i].name) + ", " + *outliers[i] + ";";
  // Turns the semicolon after the last file named into the full stop of the sentence.
  text.back() = '.';
  return text;
}

// whose is appended as it stands, so the caller supplies its leading blank. The spread is left out
// when it is 0, as with one file or with equal ratios.
std::string AppliedText(const AppliedCalibration& c, const std::string& whose) {
  std::string text =
      c.confidence ? "the ratio " + Times(c.factor) + " at " + Fixed(*c.confidence * 100, 1) + " %"
                   : "the worst ratio " + Times(c.factor);
  text += whose;
  if (c.spread > 0) text += " plus " + Fixed(c.spread, 3) + " for the spread";
  return text;
}

}  // namespace tarvelo
