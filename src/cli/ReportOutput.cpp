// The two forms of the accuracy report: a table for a person, and JSON lines.

#include <algorithm>

#include "cli/Json.h"
#include "cli/Output.h"
#include "cli/VisibleText.h"
#include "fit/Accuracy.h"
#include "fit/Calibration.h"
#include "fit/Fit.h"
#include "storage/CodePage.h"

namespace tarvelo::cli {

namespace {

// Gives members without braces, so that the summary and each group can put their own members
// before them.
std::string SpreadJson(const Spread& s) {
  return "\"files\":" + std::to_string(s.files) + ",\"median\":" + Fixed(s.median, 6) +
         ",\"lowest\":" + Fixed(s.lowest, 6) + ",\"highest\":" + Fixed(s.highest, 6) +
         ",\"lower_quartile\":" + Fixed(s.lowerQuartile, 6) +
         ",\"upper_quartile\":" + Fixed(s.upperQuartile, 6);
}

std::string FileName(const AccuracyEntry& e) { return VisibleText(e.file.value_or("-")); }

// Right-aligned in a column as wide as its widest text, and at least as its heading.
std::string Aligned(const std::string& text, std::size_t width) {
  // The comparison comes before the subtraction because both sizes are unsigned: 8 less 10 would
  // wrap to a huge count. A text wider than the column stands unpadded.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

void WriteReportTable(std::ostream& out, const AccuracyReport& report) {
  // A first pass finds the widths before any line is written. The + 2 keeps two blanks before the
  // second and third columns: an actual text of 10 characters still fits the 12, one of 11 widens
  // the column to 13. Skipped entries don't count, as they get no row of figures.
  std::size_t probableWidth = 8, actualWidth = 12, errorWidth = 9;  // as the heading
  for (const AccuracyEntry& e : report.entries) {
    if (e.skipped) continue;
    probableWidth = std::max(probableWidth, ProbableText(e).size());
    actualWidth = std::max(actualWidth, ActualText(e).size() + 2);
    errorWidth = std::max(errorWidth, ErrorText(e).size() + 2);
  }
  out << std::string(probableWidth - 8, ' ') << "Probable" << Aligned("Actual", actualWidth)
      << Aligned("Error", errorWidth) << "  File\n";
  for (const AccuracyEntry& e : report.entries) {
    if (e.skipped) continue;
    out << Aligned(ProbableText(e), probableWidth) << Aligned(ActualText(e), actualWidth)
        << Aligned(ErrorText(e), errorWidth) << "  " << FileName(e) << '\n';
  }
  for (const AccuracyEntry& e : report.entries)
    if (e.skipped) out << "skipped  " << FileName(e) << ": " << VisibleText(*e.skipped) << '\n';
  // The overall spread may be read only below this point; without it the report ends here, with
  // neither groups nor outliers.
  if (!report.overall) {
    out << kNothingCounts << '\n';
    return;
  }
  out << '\n' << OverallText(*report.overall) << '\n';
  // Group texts are converted from Windows-1252, while the outlier lines below are taken as they
  // come.
  for (const AccuracyGroup& g : report.groups)
    out << VisibleText(Cp1252ToUtf8(GroupText(g))) << '\n';

  const std::vector<std::string> outliers = OutlierLines(report);
  if (!outliers.empty()) out << '\n';
  for (const std::string& line : outliers) out << VisibleText(line) << '\n';
}

void WriteReportJson(std::ostream& out, const AccuracyReport& report) {
  // Read below with the index of report.entries, so it must hold one place for each entry, skipped
  // ones included, in the same order.
  const std::vector<std::optional<std::string>> outliers = Outliers(report);
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const AccuracyEntry& e = report.entries[i];
    out << "{\"file\":" << (e.file ? JsonSystemString(*e.file) : "null");
    if (e.skipped) {
      out << ",\"skipped\":" << JsonSystemString(*e.skipped);
    } else {
      // error_mb is actual less probable, so a file larger than estimated gives a positive figure:
      // 712.5 against 700 gives 12.5.
      out << ",\"probable_total_mb\":" << e.probableMb << ",\"actual_mb\":" << Fixed(e.actualMb, 6)
          << ",\"error_mb\":" << Fixed(e.actualMb - e.probableMb, 6)
          << ",\"ratio\":" << Fixed(e.ratio, 6)
          << ",\"asked_mb\":" << (e.askedMb ? Fixed(*e.askedMb, 6) : "null")
          << ",\"outlier\":" << (outliers[i] ? JsonSystemString(*outliers[i]) : "null");
    }
    out << "}\n";
  }
  std::size_t skipped = 0;
  for (const AccuracyEntry& e : report.entries) skipped += e.skipped ? 1 : 0;
  out << "{\"summary\":{\"skipped\":" << skipped;
  // Both branches write "files", so a reader of the summary finds the count even when it is 0.
  if (report.overall) {
    out << ',' << SpreadJson(*report.overall) << ",\"groups\":[";
    for (std::size_t i = 0; i < report.groups.size(); ++i)
      out << (i == 0 ? "" : ",") << "{\"by\":\"" << report.groups[i].by
          << "\",\"value\":" << JsonString(report.groups[i].value) << ','
          << SpreadJson(report.groups[i].spread) << '}';
    out << ']';
  } else {
    out << ",\"files\":0";
  }
  out << "}}\n";
}

}  // namespace tarvelo::cli
