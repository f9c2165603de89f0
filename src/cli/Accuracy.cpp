/*
 * Turns the outcomes of finished calculations into statistics on how close the estimates came.
 * MakeReport keeps the entries it is given, gathers the ratios of those not skipped, and
 * summarises them overall and then by codec, mode and movie type. Each summary sorts its own copy
 * of the ratios and reads the quantiles from that one sorted list.
 */
#include "cli/Accuracy.h"

#include <algorithm>
#include <cmath>

#include "cli/Sizes.h"

namespace tarvelo::cli {

// ParseSize counts in millionths of a byte, so 1,500,000 of them come back as 1.5 bytes.
std::optional<double> ActualBytes(std::string_view text) {
  const std::optional<Size> size = ParseSize(text, false);
  if (!size) return std::nullopt;
  return static_cast<double>(size->microBytes) / 1e6;
}

namespace {

// Interpolates between the two nearest values; the list must be sorted and not empty. For four
// values and p = 0.25 the place is 0.75, so the result lies three quarters of the way from the
// first to the second. The cap on the upper index keeps p = 1 inside the list.
double QuantileOfSorted(const std::vector<double>& sorted, double p) {
  const double place = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(place));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (place - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

double Quantile(std::vector<double> ratios, double p) {
  std::sort(ratios.begin(), ratios.end());
  return QuantileOfSorted(ratios, p);
}

// Needs at least one ratio, since front and back of an empty list are undefined.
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
  // With every entry skipped, the overall spread stays unset and no group is made; callers test
  // the spread to learn whether anything counted.
  if (all.empty()) return report;
  report.overall = SpreadOf(all);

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
      // A value shared by fewer than kGroupMinimum counted files gets no group, though its files
      // still count in the overall spread.
      if (ratios.size() >= kGroupMinimum)
        report.groups.push_back({facet.by, value, SpreadOf(std::move(ratios))});
    }
  }
  return report;
}

}  // namespace tarvelo::cli
