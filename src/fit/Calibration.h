#pragma once
// What a fit learns from finished files: the ratios of the actual size of calculation files
// that recorded it to what their rates ask (Asked.h: the streams and the container), and the
// factor that it then applies to what the rates ask. An encoder that controls its rate lands
// far closer to its rates than to the probable total, the model of another family of encoders:
// on real encodes 0.93 to 1.03 of what the rates ask against 0.92 to 1.13 of the probable
// total. A calibration file of ratios alone, as the first versions wrote it, knows no rates:
// its ratios actual / probable are applied to the probable total, as then.
//
// The files come from a folder of calculation files, read as the accuracy report reads them,
// or from a calibration file that the report wrote: the ratios, and a section for each file
// with its kind and sizes, so that a fit reads the same from either.
//
//   [Calibration]
//   Files=2
//   Ratios=1.021000 0.993400
//   [File1]
//   Name=a.Tvl
//   Ratio=1.021000
//   ActualMb=702.100000
//   AskedMb=699.750000
//   ContainerMb=7.413000
//   VideoCodec=DivX MPEG-5.00 Pro
//   VariableBitRate=1-Pass
//   MovieType=High action, Lots of color
//   Short=False
//   Movie=90 minutes, 640*352, 25 fps
//   VideoRate=900
//   [File2]
//   ...
//
// A file of Ratios alone (as the first versions wrote) teaches the ratios without their kinds.
// A file section with Skipped= in place of the figures names a file that did not count, and why.
//
// Like files. A ratio depends on what the estimate cannot know: how the codec and its mode
// spend the rate on the material. Files of the fitted movie's kind (Accuracy.h: the codec, the
// encoder mode, the movie type and the side of five minutes) are far closer to each other than
// files of every kind, so a fit learns from the like files when there are kLikeEnough of them,
// and from all files otherwise, saying so.
//
// Outliers. A file whose size is far from what its rates ask for (AskedMb) shows an encoder that
// did not follow the rate, or a size typed wrong; so do two files of one movie recorded at two
// rates (Accuracy.h, Recording) whose sizes barely differ; a file whose ratio is far from those
// of the other files of its kind is a slip or unlike them in a way that the kind does not tell.
// Such files are named and left out, unless the user keeps them.
//
// The margin. The worst ratio of a few like files is seldom the worst that the next file of
// their kind can have, so the fit adds to the ratio the spread of the ratios, the mean gap
// between neighbouring ones, (highest - lowest) / (files - 1), and holds what the rates ask
// times that sum against the limit, in bytes.
//
// Of ratios alone: a fit lands at the top of a whole-Mb step of the probable total,
// where the size of the movie is at its largest for that probable total, while the files' ratios
// were taken anywhere in their steps. So the fit adds to the ratio the spread of the ratios,
// the mean gap between neighbouring ones, (highest - lowest) / (files - 1), and holds the next
// step of the probable total, the value that it takes at the first greater rate, times that sum
// against the limit. On the real encodes of docs/real-encodes.md every calibrated fit whose
// encode held the rate it was fitted to stayed within its target.
//
// Nothing is kept between runs: the user names the source each time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fit/Accuracy.h"

namespace tarvelo {

// The share of the least bits per pixel of the files learned from below which their ratios
// do not alone decide.
inline constexpr double kLearnedBits = 0.75;

// How many like files make enough to learn from, as the report's groups need (kGroupMinimum).
inline constexpr std::size_t kLikeEnough = kGroupMinimum;

// A size more than this share off the size that the rates ask for did not follow the rate.
inline constexpr double kOffRate = 0.10;

// A ratio more than this factor above or below the median of at least kFarOthers other files of
// its kind is far from them.
inline constexpr double kFarFactor = 1.15;
inline constexpr std::size_t kFarOthers = 2;

// One movie recorded at two rates that ask for sizes at least kOffRate apart did not follow the
// rate where its size changed by less than this share of the change that the rates ask for.
inline constexpr double kFollowedShare = 0.5;

// One finished file as a calibration knows it.
struct FinishedFile {
  // actual / (what the rates ask + the container); nothing where the rates are not known.
  std::optional<double> RatesRatio() const;

  std::string name;                    // the file's name without its folder (system text)
  double ratio = 0;                    // actual / probable
  double actualMb = 0;                 // the actual size, in Mb of 1,000,000 bytes
  std::optional<double> askedMb;       // what its rates ask for (AskedMb), when known
  std::optional<double> containerMb;   // what the container adds to them (Asked.h), when known
  std::optional<double> bitsPerPixel;  // of its video rate per pixel and frame, when known
  std::optional<Kind> kind;            // nothing from a calibration file of ratios alone
  std::optional<Recording> recording;  // which movie at which rate, when known
  std::optional<std::string> why;  // why it did not count (system text): the ratio means nothing
};

// The files of the report that count, and those that record an actual size and still do not
// count, with the reason; files without an actual size are no finished files and are not named.
std::vector<FinishedFile> FinishedFiles(const AccuracyReport& report);

// The reason that each file (that counts) is an outlier, in the order of the files; nothing for
// those that are none. Shown as "its size is 88.0 % above the 29.7 Mb that its rates ask for:
// the encoder did not follow the rate, or the size is a slip", "b.Tvl holds the same movie at
// 1600 kbit/s against 1248 here: its rates ask for 7.9 Mb more, and it came out 0.04 Mb larger:
// the encoder did not follow the rate" or "its ratio x2.128 is far from x1.002, the median of
// the 4 other files of its kind" (system text).
std::vector<std::optional<std::string>> Outliers(std::span<const FinishedFile> files);

// The same for the entries of a report, in their order; nothing for those that do not count.
std::vector<std::optional<std::string>> Outliers(const AccuracyReport& report);

// The lines that close an accuracy report where it has outliers, each file named as given: a
// heading, "outlier  NAME: reason" for each, and where the encoder did not follow the rate,
// what that means for a fit; none without outliers (system text).
std::vector<std::string> OutlierLines(const AccuracyReport& report);

// The ratio that a fit applies, of at least one ratio above zero: the greatest, or with a
// confidence (a share, 0 to 1, of the cases to cover) the one there (Quantile).
double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence);

// The text of a calibration file, lines ending in CR LF as in calculation files.
std::string CalibrationText(std::span<const FinishedFile> files);
// ... of ratios alone, as the first versions wrote it.
std::string CalibrationText(const std::vector<double>& ratios);

// The files of a calibration file's text; nothing when it is none (no "[Calibration]" section,
// a ratio that is no number above zero, or none at all). Where the sections of the files do not
// give the ratios of the list in their order, the ratios alone, named by their places ("#1").
std::optional<std::vector<FinishedFile>> ReadCalibrationText(std::string_view bytes);

// The greatest whole Mb E with E x factor <= limitMb: the probable total that a fit may reach
// so that the total the calibration expects stays within the limit.
std::int64_t CalibratedLimitMb(std::int64_t limitMb, double factor);

// A file that a fit did not learn from, and why (system text).
struct NamedFile {
  std::string name, why;
};

// What a fit learned from finished files and applied.
struct AppliedCalibration {
  std::size_t files = 0;
  // Whether the ratios are actual / what the rates ask, applied to what the rates ask; or, of a
  // calibration file of ratios alone, actual / probable, applied to the next step.
  bool onRates = true;
  double median = 0, worst = 0;      // of the ratios
  std::optional<double> confidence;  // the share of the cases covered, when not all
  double factor = 0;                 // the ratio taken: the worst, or the one at confidence
  double spread = 0;                 // the mean gap between neighbouring ratios; 0 for one file
  double applied = 0;                // factor + spread: what the rates ask is multiplied by
  std::int64_t limitMb = 0;          // of ratios alone: the probable total allowed
  std::optional<std::string> factorFile;  // the file whose ratio is the factor, when one is
  // The least bits per pixel and frame of the files used, when each records them: an encoder
  // spends its rate otherwise on fewer bits, so below kLearnedBits of it what the files
  // teach is not enough, and the fit holds at least what the rates ask with the encoder's
  // tolerance.
  std::optional<double> leastBitsPerPixel;

  // Which files: those of the fitted movies' kinds when each has enough, otherwise all.
  std::vector<Kind> kinds;         // the fitted movies' kinds, each once; none when unknown
  bool kindsRecorded = true;       // false for a calibration file of ratios alone
  std::size_t likeFiles = 0;       // the files of those kinds that were not left out
  std::size_t counted = 0;         // the files that were not left out, of every kind
  bool like = false;               // whether the like files were used, or all files
  std::vector<std::string> used;   // the names of the files whose ratios were applied
  std::vector<NamedFile> leftOut;  // outliers, left out unless kept
  std::vector<NamedFile> skipped;  // files that record an actual size and do not count
};

// What a fit asks of a calibration.
struct CalibrationAsked {
  std::optional<double> confidence;  // a share, 0 to 1; nothing for the worst
  bool keepOutliers = false;
};

// The calibration of the files for a fit of movies of the kinds given, whose limit is limitMb.
// Nothing when no file is left to learn from: every one was left out as an outlier.
std::optional<AppliedCalibration> ApplyCalibration(std::span<const FinishedFile> files,
                                                   std::span<const Kind> fitted,
                                                   const CalibrationAsked& asked,
                                                   std::int64_t limitMb);

// What a source taught: its finished files, and for a folder the report of its files, those
// left out with the reason; or why it taught nothing.
struct Learned {
  std::vector<FinishedFile> files;       // none when error; those that count have no why
  std::optional<AccuracyReport> report;  // a folder's; nothing for a calibration file
  std::optional<std::string> error;      // system text
};

// Learns from SOURCE: a folder's calculation files (*.Tvl, any letter case), each calculated as
// Open and Calculate would and held against its ActualFileSize, or a calibration file.
Learned LearnCalibration(const std::string& source);

// ---- What was applied, as every front end shows it ------------------------------------------

// "5 of 14 files share DivX MPEG-5.00 Pro, 1-Pass, High action, Lots of color", then where
// they were too few "; too few (3 needed): all 14 are used"; for a calibration file of ratios
// alone "the calibration file records no kinds: all 3 files are used" (Windows-1252).
std::string LikeFilesText(const AppliedCalibration& c);

// Why a fit stops when no file is left to learn from (Windows-1252, as a box shows it).
std::string NothingLeftText(std::span<const FinishedFile> files);

// What the applied ratio is made of: "the worst ratio x1.048", or "the ratio x1.040 at 90.0 %",
// then whose it is as given (" of the finished file a.Tvl"), then " plus 0.013 for the
// spread" where there is one.
std::string AppliedText(const AppliedCalibration& c, const std::string& whose = "");

}  // namespace tarvelo
