#include "cli/AccuracyRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli/Accuracy.h"
#include "cli/Calculator.h"
#include "cli/Json.h"
#include "cli/Output.h"
#include "cli/VisibleText.h"
#include "core/FileIo.h"
#include "core/codepage.h"

namespace tarvelo::cli {

namespace {

// The accuracy of one calculation, or why it does not count.
AccuracyEntry EntryOf(const Outcome& o) {
  AccuracyEntry e;
  e.file = o.file;
  if (o.error) {
    e.skipped = "the calculation stopped: " + Cp1252ToUtf8(*o.error);
    return e;
  }
  e.codec = o.codec;
  e.mode = o.encoderMode;
  e.movieType = o.movieType;
  e.probableMb = o.probableTotalMb;
  if (o.actualFileSize.empty()) {
    e.skipped = "no actual size";
  } else if (const std::optional<double> bytes = ActualBytes(o.actualFileSize); !bytes) {
    e.skipped = "the actual size '" + Cp1252ToUtf8(o.actualFileSize) +
                "' cannot be read: give Mb (702), or a number with a unit (702MB, 669MiB, "
                "734003200B)";
  } else if (*bytes <= 0) {
    e.skipped = "the actual size is zero";
  } else if (o.probableTotalMb <= 0) {
    e.skipped = "the probable total is not above zero";
  } else {
    e.actualMb = *bytes / 1e6;
    e.ratio = e.actualMb / o.probableTotalMb;
  }
  return e;
}

std::string Times(double ratio) { return "x" + Fixed(ratio, 3); }

std::string SpreadText(const Spread& s) {
  return std::to_string(s.files) + (s.files == 1 ? " file" : " files") + ", median " +
         Times(s.median) + ", lowest " + Times(s.lowest) + ", highest " + Times(s.highest) +
         ", middle half " + Times(s.lowerQuartile) + " to " + Times(s.upperQuartile);
}

std::string SpreadJson(const Spread& s) {
  return "\"files\":" + std::to_string(s.files) + ",\"median\":" + Fixed(s.median, 6) +
         ",\"lowest\":" + Fixed(s.lowest, 6) + ",\"highest\":" + Fixed(s.highest, 6) +
         ",\"lower_quartile\":" + Fixed(s.lowerQuartile, 6) +
         ",\"upper_quartile\":" + Fixed(s.upperQuartile, 6);
}

std::string FileName(const AccuracyEntry& e) { return VisibleText(e.file.value_or("-")); }

void WriteReportTable(std::ostream& out, const AccuracyReport& report) {
  out << "Probable      Actual    Error  File\n";
  for (const AccuracyEntry& e : report.entries) {
    if (e.skipped) continue;
    std::string probable = std::to_string(e.probableMb) + " Mb";
    std::string actual = Fixed(e.actualMb, 1) + " Mb";
    std::string error = (e.ratio >= 1 ? "+" : "") + Fixed((e.ratio - 1) * 100, 1) + " %";
    probable.insert(0, probable.size() < 8 ? 8 - probable.size() : 0, ' ');
    actual.insert(0, actual.size() < 12 ? 12 - actual.size() : 0, ' ');
    error.insert(0, error.size() < 9 ? 9 - error.size() : 0, ' ');
    out << probable << actual << error << "  " << FileName(e) << '\n';
  }
  for (const AccuracyEntry& e : report.entries)
    if (e.skipped) out << "skipped  " << FileName(e) << ": " << VisibleText(*e.skipped) << '\n';
  if (!report.overall) {
    out << "No file records an actual size that can be held against its estimate.\n";
    return;
  }
  out << "\nActual / probable over " << SpreadText(*report.overall) << '\n';
  for (const AccuracyGroup& g : report.groups)
    out << "By " << g.by << " \"" << VisibleText(Cp1252ToUtf8(g.value))
        << "\": " << SpreadText(g.spread) << '\n';
}

void WriteReportJson(std::ostream& out, const AccuracyReport& report) {
  for (const AccuracyEntry& e : report.entries) {
    out << "{\"file\":" << (e.file ? JsonSystemString(*e.file) : "null");
    if (e.skipped)
      out << ",\"skipped\":" << JsonSystemString(*e.skipped);
    else
      out << ",\"probable_total_mb\":" << e.probableMb << ",\"actual_mb\":" << Fixed(e.actualMb, 6)
          << ",\"error_mb\":" << Fixed(e.actualMb - e.probableMb, 6)
          << ",\"ratio\":" << Fixed(e.ratio, 6);
    out << "}\n";
  }
  std::size_t skipped = 0;
  for (const AccuracyEntry& e : report.entries) skipped += e.skipped ? 1 : 0;
  out << "{\"summary\":{\"skipped\":" << skipped;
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

AccuracyReport Report(Calculator& calculator, const std::vector<std::string>& files,
                      std::ostream* err) {
  std::vector<AccuracyEntry> entries;
  for (const std::string& file : files) {
    const Outcome outcome = calculator.Run(file);
    if (err) WriteNotes(*err, outcome);
    entries.push_back(EntryOf(outcome));
  }
  return MakeReport(std::move(entries));
}

}  // namespace

int RunAccuracy(const Arguments& args, Calculator& calculator, std::ostream& out,
                std::ostream& err) {
  const AccuracyReport report = Report(calculator, args.files, &err);
  (args.json ? WriteReportJson : WriteReportTable)(out, report);
  if (!report.overall) return 1;
  if (args.writeCalibration) {
    const std::string text = CalibrationText(Ratios(report.entries));
    const std::string_view pieces[] = {text};
    if (!ReplaceFile(*args.writeCalibration, pieces)) {
      err << kProgramPrefix << VisibleText(*args.writeCalibration)
          << ": cannot write the calibration: " << std::generic_category().message(errno) << '\n';
      return 1;
    }
  }
  return 0;
}

std::optional<std::vector<double>> LearnCalibration(const std::string& source, std::string& error) {
  std::error_code failed;
  if (std::filesystem::is_directory(source, failed)) {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(source, failed)) {
      std::string extension = item.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
      if (extension == ".tvl" && item.is_regular_file(failed))
        files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
    Arguments learning;
    std::istringstream noInput;
    Calculator calculator(learning, noInput, true);
    const AccuracyReport report = Report(calculator, files, nullptr);
    if (!report.overall) {
      error =
          "no calculation file in it records an actual size that can be held against its "
          "estimate (see --accuracy)";
      return std::nullopt;
    }
    return Ratios(report.entries);
  }
  std::string bytes;
  if (const int read = ReadWholeFile(source, bytes); read != 0) {
    error = std::generic_category().message(read);
    return std::nullopt;
  }
  std::optional<std::vector<double>> ratios = ReadCalibrationText(bytes);
  if (!ratios)
    error = "no calibration file: no [Calibration] section with Ratios of numbers above zero";
  return ratios;
}

}  // namespace tarvelo::cli
