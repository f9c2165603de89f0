/*
 * Holds the size of finished files against the probable total of their calculations and sums up
 * how far the two lie apart. FolderReport shows the whole path: LoadAndCalculate runs a file on a
 * Calculation, ResultOf copies out what the report needs, AccuracyOf turns that into an entry with
 * a ratio or a reason for skipping it, and MakeReport spreads the ratios overall and by group.
 * ResultOf reads the figures of the last Calculate command, so it must come after the calculation.
 * The text functions at the end only word the finished numbers.
 */
#include "fit/Accuracy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/CalcFileKeys.h"
#include "core/CalcFiles.h"
#include "core/Choices.h"
#include "core/Estimate.h"
#include "core/Headless.h"
#include "fit/Asked.h"
#include "fit/Fit.h"
#include "fit/Sizes.h"
#include "storage/CodePage.h"
#include "storage/FileIo.h"

namespace tarvelo {

std::optional<double> ActualBytes(std::string_view text) {
  // ParseSize counts in millionths of a byte: "702" comes back as 702,000,000,000,000 and leaves
  // here as 702,000,000 bytes.
  const std::optional<Size> size = ParseSize(text, false);
  if (!size) return std::nullopt;
  return static_cast<double>(size->microBytes) / 1e6;
}

namespace {

// The mode of the state's box when it takes the video rate.
bool TakesVideoRate(std::string_view mode) {
  // Find gives null for a text that is no listed mode, and such a mode counts as taking no video
  // rate.
  const choices::Mode* row = choices::Find(choices::Modes(), mode);
  return row && row->rate == choices::RateBox::VideoRate;
}

}  // namespace

std::optional<double> AskedMb(const TCalcState& s) {
  const ResultFigures& f = s.Figures();
  const auto minutes = static_cast<double>(f.PlayTime);
  // Written as !(minutes > 0) so that a NaN play time fails too; isfinite then keeps out infinity.
  if (!f.RateIsVideo || f.Rate <= 0 || f.SoundRate < 0 || !(minutes > 0) || !std::isfinite(minutes))
    return std::nullopt;
  // The cast comes first so that the two rates are added as doubles and cannot overflow. 900 + 128
  // kbit/s over 90 minutes gives 1028 x 5400 / 8000 = 693.9 Mb.
  return (static_cast<double>(f.Rate) + f.SoundRate) * minutes * 60 / 8000;
}

// Exactly five minutes is not short, while a zero or negative play time is.
bool ShortPlay(const TCalcState& s) { return s.Figures().PlayTime < 5; }

std::optional<Recording> RecordingOf(const TCalcState& s) {
  const ResultFigures& f = s.Figures();
  // The play time as it is compared with five minutes.
  const auto minutes = static_cast<double>(f.PlayTime);
  // A sound rate below zero does not matter here, unlike in AskedMb, because a recording holds the
  // video rate alone.
  if (!f.RateIsVideo || f.Rate <= 0 || !(minutes > 0) || !std::isfinite(minutes))
    return std::nullopt;
  // Reads a value through the calculation file's own key table, so the movie text carries the
  // file's tokens. A key without a value gives an empty text.
  const auto keyValue = [&](std::string_view key) {
    for (const FileKey& k : CalcFileKeys())
      if (k.key == key) return k.read(s).value_or("");
    return std::string();
  };
  char time[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 90
  // gives "90", 4.5 gives "4.5". Two play times therefore read alike only when they are equal,
  // which the comparison of recordings relies on. No double needs more than 24 characters.
  const std::string shortest(time, std::to_chars(time, time + sizeof time, minutes).ptr);
  return Recording{
      shortest + " minutes, " + keyValue("Resolution") + ", " + keyValue("FrameRate") + " fps",
      f.Rate};
}

// The movie type can hold a comma itself, so this text is for display and cannot be split back
// into its fields.
std::string KindText(const Kind& k) {
  return k.codec + ", " + k.mode + ", " + k.movieType + (k.shortPlay ? ", under 5 minutes" : "");
}

// The first test that fails gives the reason. A skipped entry keeps actualMb and ratio at 0, so
// readers must look at skipped before they use either.
AccuracyEntry AccuracyOf(const CalculationResult& r) {
  AccuracyEntry e;
  e.file = r.file;
  if (r.error) {
    e.skipped = "the calculation stopped: " + Cp1252ToUtf8(*r.error);
    return e;
  }
  // Copied before the tests below, so that an entry skipped by one of them still tells its codec,
  // mode and figures.
  e.codec = r.codec;
  e.mode = r.mode;
  e.movieType = r.movieType;
  e.shortPlay = r.shortPlay;
  e.askedMb = r.askedMb;
  e.containerMb = r.containerMb;
  e.bitsPerPixel = r.bitsPerPixel;
  e.recording = r.recording;
  e.probableMb = r.probableMb;
  if (r.actualFileSize.empty()) {
    e.skipped = kNoActualSize;
  } else if (const std::optional<double> bytes = ActualBytes(r.actualFileSize); !bytes) {
    e.skipped = "the actual size '" + Cp1252ToUtf8(r.actualFileSize) +
                "' cannot be read: give Mb (702), or a number with a unit (702MB, 669MiB, "
                "734003200B)";
  } else if (*bytes <= 0) {
    e.skipped = "the actual size is zero";
  } else if (!TakesVideoRate(r.mode)) {
    e.skipped = "the encoder mode \"" + Cp1252ToUtf8(r.mode) +
                "\" makes no estimate of the video from a rate; record a finished file as \"" +
                choices::kOnePass + "\" at its average video rate";
  } else if (r.probableMb <= 0) {
    // This test also keeps the division below from a zero divisor.
    e.skipped = "the probable total is not above zero";
  } else {
    e.actualMb = *bytes / 1e6;
    e.ratio = e.actualMb / r.probableMb;
  }
  return e;
}

CalculationResult ResultOf(std::optional<std::string> file, const Calculation& c) {
  CalculationResult r;
  r.file = std::move(file);
  r.error = c.ops.Stopped();
  // After a stop only the file and the error are filled; the other fields keep their defaults.
  if (r.error) return r;
  const TCalcState& s = c.form.State();
  r.probableMb = s.Figures().ProbableTotal;
  r.actualFileSize = s.EdtActSize.Text();
  r.codec = s.CBoxCodec.Text();
  r.mode = s.CmbBxVariable.Text();
  r.movieType = s.CmBxMovieType.Text();
  r.shortPlay = ShortPlay(s);
  r.askedMb = AskedMb(s);
  // AskedAt and BitsPerPixel take whatever number they are given as a video rate. AskedMb has a
  // value only when the figure is one and is above zero, so this test has to come first.
  if (r.askedMb)  // of a video rate that the command read
    if (const std::optional<AskedFile> asked = AskedAt(s, s.Figures().Rate)) {
      r.containerMb = asked->containerBytes / 1e6;
      r.bitsPerPixel = BitsPerPixel(s, s.Figures().Rate);
    }
  r.recording = RecordingOf(s);
  return r;
}

// An empty list can also mean a folder without such files. error is written only on failure, so
// the caller should pass it in empty.
std::vector<std::string> CalculationFilesIn(const std::string& folder, std::string& error) {
  std::vector<std::string> names;
  if (const int failed = FilesIn(folder, names); failed != 0) {
    error = std::generic_category().message(failed);
    return {};
  }
  std::vector<std::string> files;
  for (const std::string& name : names) {
    std::string extension = std::filesystem::path(name).extension().string();
    // Lowers the ASCII letters alone, independent of the locale, so ".TVL" and ".Tvl" both match.
    for (char& c : extension)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == ".tvl") files.push_back((std::filesystem::path(folder) / name).string());
  }
  // The paths share their folder, so this orders by name, byte by byte: "B.tvl" comes before
  // "a.tvl".
  std::sort(files.begin(), files.end());
  return files;
}

void LoadAndCalculate(Calculation& c, const std::string& file) {
  c.form.RunEvent([&] {
    std::string bytes;
    ThrowIfReadFailed(ReadWholeFile(file, bytes), file);
    LoadCalcText(c.form.State(), std::move(bytes));
  });
  // Calculates only when the load was not stopped; otherwise the figures would come from a state
  // that the file did not fill.
  if (!c.ops.Stopped()) c.form.RunEvent(&TForm1::BtnCalculateClick);
}

AccuracyReport FolderReport(const std::vector<std::string>& files) {
  std::vector<AccuracyEntry> entries;
  for (const std::string& file : files) {
    // A new Calculation for each file, because loading leaves alone what a file does not name, and
    // values of the file before would otherwise remain.
    Calculation c;
    LoadAndCalculate(c, file);
    entries.push_back(AccuracyOf(ResultOf(file, c)));
  }
  return MakeReport(std::move(entries));
}

namespace {

double QuantileOfSorted(const std::vector<double>& sorted, double p) {
  // The namespace must be written out: inside this function its own name hides the template. The
  // list must not be empty, since the template takes n - 1 of an unsigned count.
  return tarvelo::QuantileOfSorted(sorted.size(), p, [&](std::size_t i) { return sorted[i]; });
}

}  // namespace

double Quantile(std::vector<double> ratios, double p) {
  std::sort(ratios.begin(), ratios.end());
  return QuantileOfSorted(ratios, p);
}

// Needs at least one ratio, as front and back do; MakeReport sees to that before each call. For
// 0.95, 1.00 and 1.10 the lower quartile lies at place 0.5 and is 0.975, the median is 1.00 and
// the upper quartile 1.05.
Spread SpreadOf(std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  Spread s;
  s.files = ratios.size();
  s.lowest = ratios.front();
  s.highest = ratios.back();
  s.median = QuantileOfSorted(ratios, 0.5);
  s.lowerQuartile = QuantileOfSorted(ratios, 0.25);
  s.upperQuartile = QuantileOfSorted(ratios, 0.75);
  return s;
}

std::vector<double> Ratios(std::span<const AccuracyEntry> entries) {
  std::vector<double> ratios;
  for (const AccuracyEntry& e : entries)
    if (!e.skipped) ratios.push_back(e.ratio);
  return ratios;
}

AccuracyReport MakeReport(std::vector<AccuracyEntry> entries) {
  AccuracyReport report;
  report.entries = std::move(entries);
  const std::vector<double> all = Ratios(report.entries);
  // With nothing to count, the entries still go back with their reasons, and overall stays empty.
  if (all.empty()) return report;
  report.overall = SpreadOf(all);

  // The member pointer lets one loop group by three fields. by points to a string literal, so the
  // groups may keep the pointer after this function ends.
  struct Facet {
    const char* by;
    std::string AccuracyEntry::*value;
  };
  for (const Facet facet :
       {Facet{"codec", &AccuracyEntry::codec}, Facet{"mode", &AccuracyEntry::mode},
        Facet{"movie type", &AccuracyEntry::movieType}}) {
    std::vector<std::string> values;  // in the order they first come
    for (const AccuracyEntry& e : report.entries)
      if (!e.skipped && std::find(values.begin(), values.end(), e.*facet.value) == values.end())
        values.push_back(e.*facet.value);
    for (const std::string& value : values) {
      std::vector<double> ratios;
      for (const AccuracyEntry& e : report.entries)
        if (!e.skipped && e.*facet.value == value) ratios.push_back(e.ratio);
      if (ratios.size() >= kGroupMinimum)
        report.groups.push_back({facet.by, value, SpreadOf(std::move(ratios))});
    }
  }
  // The kinds, where the files are of more than one: of one kind, its group is the whole.
  std::vector<Kind> kinds;
  for (const AccuracyEntry& e : report.entries)
    if (!e.skipped && std::find(kinds.begin(), kinds.end(), e.KindOf()) == kinds.end())
      kinds.push_back(e.KindOf());
  if (kinds.size() < 2) return report;
  for (const Kind& kind : kinds) {
    std::vector<double> ratios;
    for (const AccuracyEntry& e : report.entries)
      if (!e.skipped && e.KindOf() == kind) ratios.push_back(e.ratio);
    // A kind must match in all its fields, so its groups are smaller: four files of one codec, two
    // in each of two modes, make a codec group but no kind group.
    if (ratios.size() >= kGroupMinimum)
      report.groups.push_back({"kind", KindText(kind), SpreadOf(std::move(ratios))});
  }
  return report;
}

std::string Times(double ratio) { return "x" + Fixed(ratio, 3); }

std::string FileCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

std::string SpreadText(const Spread& s) {
  return FileCount(s.files) + ", median " + Times(s.median) + ", lowest " + Times(s.lowest) +
         ", highest " + Times(s.highest) + ", middle half " + Times(s.lowerQuartile) + " to " +
         Times(s.upperQuartile);
}

std::string ProbableText(const AccuracyEntry& e) { return std::to_string(e.probableMb) + " Mb"; }

std::string ActualText(const AccuracyEntry& e) { return Fixed(e.actualMb, 1) + " Mb"; }

std::string ErrorText(const AccuracyEntry& e) {
  // Only the plus sign is added by hand; a ratio below 1 brings its own minus. 1.122 gives "+12.2
  // %".
  return (e.ratio >= 1 ? "+" : "") + Fixed((e.ratio - 1) * 100, 1) + " %";
}

std::string OverallText(const Spread& s) { return "Actual / probable over " + SpreadText(s); }

std::string GroupText(const AccuracyGroup& g) {
  return "By " + std::string(g.by) + " \"" + g.value + "\": " + SpreadText(g.spread);
}

}  // namespace tarvelo
