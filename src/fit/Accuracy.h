#pragma once
// How right the estimates were: calculation files that record the size of their finished file
// ("Actual File Size:", key ActualFileSize), each held against the probable total that its
// calculation gives, and the spread of actual / probable over all of them and by what the
// estimate depends on most.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

struct Calculation;
class TCalcState;

// The actual size as a person records it, in bytes: a plain number is Mb as the window shows
// them (1,000,000 bytes), or a number with a unit ("702MB", "669 MiB", "734003200B"); nothing
// for any other text, a disc's name among them.
std::optional<double> ActualBytes(std::string_view text);

// These three read the rates and the play time as the state's last Calculate command read them
// (TCalcState::Figures).
//
// The size in Mb that a movie's rates ask an encoder for: the video and the sound rate in kbit/s
// over the play time, (video + sound) x minutes x 60 / 8000. Nothing in a mode that takes no
// video rate, or where the video rate or the play time is not above zero or the sound rate is
// below zero.
std::optional<double> AskedMb(const TCalcState& s);

// Whether the play time is under five minutes, for which the estimate raises the video by a
// fifth: such a movie's ratio actual / probable is about a sixth lower than a longer one's.
bool ShortPlay(const TCalcState& s);

// What the ratio of a finished file depends on beyond the figures of its estimate: the codec,
// the encoder mode, the movie type (Windows-1252, as the state holds them), and whether the play
// time is under five minutes. Files of one kind are like files.
struct Kind {
  std::string codec, mode, movieType;
  bool shortPlay = false;
  bool operator==(const Kind&) const = default;
};

// "DivX MPEG-5.00 Pro, 1-Pass, High action, Lots of color", and ", under 5 minutes" for a short
// play time (Windows-1252).
std::string KindText(const Kind& k);

// A movie recorded at a video rate: the play time, frame size and frame rate that tell the
// movie ("90 minutes, 640*352, 25 fps"), and the rate. Two finished files of one kind whose
// movies read alike and whose rates differ are taken for one movie recorded at two rates.
struct Recording {
  std::string movie;
  std::int32_t videoRate = 0;
  bool operator==(const Recording&) const = default;
};

// Nothing in a mode that takes no video rate, or where the rate or the play time is not above
// zero.
std::optional<Recording> RecordingOf(const TCalcState& s);

// One calculation file of the report.
struct AccuracyEntry {
  std::optional<std::string> file;
  std::optional<std::string> skipped;  // why it does not count (system text)
  std::int32_t probableMb = 0;         // the probable total
  double actualMb = 0;                 // the actual size in Mb of 1,000,000 bytes
  double ratio = 0;                    // actual / probable
  std::string codec, mode, movieType;  // what it is grouped by (Windows-1252, as the state)
  bool shortPlay = false;              // ShortPlay
  std::optional<double> askedMb;       // AskedMb
  std::optional<double> containerMb;   // what the container adds to it (Asked.h)
  std::optional<double> bitsPerPixel;  // of its video rate, per pixel and frame
  std::optional<Recording> recording;  // RecordingOf

  Kind KindOf() const { return {codec, mode, movieType, shortPlay}; }
};

// What a calculation gave, as far as the report reads it.
struct CalculationResult {
  std::optional<std::string> file;
  std::optional<std::string> error;  // the box that stopped it (Windows-1252)
  std::int32_t probableMb = 0;
  std::string actualFileSize, codec, mode, movieType;  // Windows-1252, as the state holds them
  bool shortPlay = false;
  std::optional<double> askedMb, containerMb, bitsPerPixel;
  std::optional<Recording> recording;
};
// Why a calculation file without an actual size does not count: it records no finished file.
inline constexpr const char* kNoActualSize = "no actual size";

// A file counts when its calculation gave a probable total above zero in a mode that takes the
// video rate, and it records an actual size above zero that can be read.
AccuracyEntry AccuracyOf(const CalculationResult& result);

// The result of a calculation that has run (Calculate, or an Open that calculated).
CalculationResult ResultOf(std::optional<std::string> file, const Calculation& c);

// The calculation files of a folder (*.Tvl in any letter case, regular files), sorted by name;
// nothing, with the reason in error, when the folder cannot be read.
std::vector<std::string> CalculationFilesIn(const std::string& folder, std::string& error);

// A calculation file loaded as Open loads it and then calculated, as one event of its form;
// what stopped it is kept by its operations.
void LoadAndCalculate(Calculation& c, const std::string& file);

// The spread of a set of ratios. The quartiles interpolate between the sorted values: the one
// at p is at the place p x (count - 1), counted from 0; the median is the one at 0.5.
struct Spread {
  std::size_t files = 0;
  double median = 0, lowest = 0, highest = 0, lowerQuartile = 0, upperQuartile = 0;
};
Spread SpreadOf(std::vector<double> ratios);  // of at least one ratio

// The value at the share p (0 to 1) of the sorted ratios, interpolated as above.
double Quantile(std::vector<double> ratios, double p);

// The same of n values in order, at(i) giving the i-th, for a reader that has them sorted in
// another form.
template <class At>
double QuantileOfSorted(std::size_t n, double p, At at) {
  const double place = p * static_cast<double>(n - 1);
  const auto below = static_cast<std::size_t>(std::floor(place));
  const std::size_t above = std::min(below + 1, n - 1);
  return at(below) + (place - static_cast<double>(below)) * (at(above) - at(below));
}

// A group of the report: the files with one codec, one encoder mode or one movie type, or those
// of one kind (Calibration.h: all three and the side of five minutes alike).
struct AccuracyGroup {
  const char* by;     // "codec", "mode", "movie type" or "kind"
  std::string value;  // Windows-1252
  Spread spread;
};

inline constexpr std::size_t kGroupMinimum = 3;  // fewer files make no group

struct AccuracyReport {
  std::vector<AccuracyEntry> entries;
  std::optional<Spread> overall;      // nothing when no file counts
  std::vector<AccuracyGroup> groups;  // those of at least kGroupMinimum files, in order of first
};

AccuracyReport MakeReport(std::vector<AccuracyEntry> entries);

// The report of a folder's calculation files (CalculationFilesIn), each run by LoadAndCalculate.
AccuracyReport FolderReport(const std::vector<std::string>& files);

// The ratios of the files that count.
std::vector<double> Ratios(std::span<const AccuracyEntry> entries);

// ---- The report as every front end shows it ------------------------------------------------

// A ratio: "x1.021".
std::string Times(double ratio);

// "1 file", "14 files".
std::string FileCount(std::size_t n);

// "14 files, median x1.021, lowest x0.950, highest x1.100, middle half x1.000 to x1.050".
std::string SpreadText(const Spread& s);

// The figures of a file that counts: the probable total "626 Mb", the actual size "702.1 Mb",
// and the error "+12.2 %" (the actual size against the probable total, with its sign).
std::string ProbableText(const AccuracyEntry& e);
std::string ActualText(const AccuracyEntry& e);
std::string ErrorText(const AccuracyEntry& e);

// The spread over every file that counts: "Actual / probable over 14 files, median ...".
std::string OverallText(const Spread& s);

// A group's line, in Windows-1252 for its value: By codec "DivX": 3 files, median ...
std::string GroupText(const AccuracyGroup& g);

// What the report says in place of the spread when no file counts.
inline constexpr const char* kNothingCounts =
    "No file records an actual size that can be held against its estimate.";

}  // namespace tarvelo
