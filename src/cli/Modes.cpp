#include "cli/Modes.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/App.h"
#include "cli/Calibration.h"
#include "fit/Accuracy.h"

namespace tarvelo::cli {

namespace {

// The FILEs, or without one a calculation of the settings alone.
std::vector<std::optional<std::string>> Sources(const std::vector<std::string>& files) {
  std::vector<std::optional<std::string>> sources(files.begin(), files.end());
  if (sources.empty()) sources.emplace_back();
  return sources;
}

// Each source on its own, its output written out before the next runs; a loss ends the batch.
template <class Run>
int OneByOne(const Plan& plan, Printer& printer, bool showRate, Run run) {
  int status = kExitResults;
  for (const std::optional<std::string>& source : Sources(plan.files)) {
    const Outcome outcome = run(source);
    if (outcome.result.error) status = kExitStopped;
    printer.Calculation(outcome, showRate);
    if (!printer.Flush()) break;
  }
  return status;
}

// A fit, after what it needs before its first calculation: the note on its SIZE told, and what
// --calibration names read. A source that teaches nothing stops it.
template <class Run>
int Fitting(const FitPlan& fit, Printer& printer, Run run) {
  if (fit.note) printer.Message("note: " + *fit.note);
  std::optional<Lesson> lesson;
  if (fit.calibration && !(lesson = Learn(*fit.calibration, printer.Err()))) return kExitStopped;
  return run(FitRequest{fit.limit, lesson ? &*lesson : nullptr});
}

// An entry of the report that does not count, and why.
AccuracyEntry Skipped(const std::string& file, std::string why) {
  AccuracyEntry e;
  e.file = file;
  e.skipped = std::move(why);
  return e;
}

}  // namespace

int Calculate(const Plan& plan, Calculator& calculator, Printer& printer) {
  return OneByOne(plan, printer, false, [&](const std::optional<std::string>& source) {
    return calculator.Calculate(source);
  });
}

int Fit(const Plan& plan, Calculator& calculator, Printer& printer) {
  return Fitting(*plan.fit, printer, [&](const FitRequest& request) {
    return OneByOne(plan, printer, true, [&](const std::optional<std::string>& source) {
      return calculator.Fit(source, request);
    });
  });
}

int FitTogether(const Plan& plan, Calculator& calculator, Printer& printer) {
  return Fitting(*plan.fit, printer, [&](const FitRequest& request) {
    const TogetherOutcome together = calculator.FitTogether(Sources(plan.files), request);
    bool stopped = !together.fit;
    for (const Outcome& outcome : together.outcomes) {
      printer.Calculation(outcome, true);
      stopped = stopped || outcome.result.error;
    }
    printer.Together(together);
    return stopped ? kExitStopped : kExitResults;
  });
}

int Accuracy(const Plan& plan, Calculator& calculator, Printer& printer) {
  std::vector<AccuracyEntry> entries;
  const auto calculate = [&](const std::string& file) {
    const Outcome outcome = calculator.Calculate(file);
    printer.Notes(outcome);
    entries.push_back(AccuracyOf(outcome.result));
  };
  for (const std::string& file : plan.files) {
    // A folder's calculation files as --calibration reads them; a pipe, a device or a socket is
    // not opened, as a read of it may wait for ever.
    struct stat st {};
    const bool named = file != "-" && ::stat(file.c_str(), &st) == 0;
    if (named && S_ISDIR(st.st_mode)) {
      std::string error;
      const std::vector<std::string> files = CalculationFilesIn(file, error);
      if (!error.empty()) entries.push_back(Skipped(file, "the folder cannot be read: " + error));
      for (const std::string& inFolder : files) calculate(inFolder);
    } else if (named && !S_ISREG(st.st_mode)) {
      entries.push_back(Skipped(file, "it is a pipe, a device or a socket, which is not opened"));
    } else {
      calculate(file);
    }
  }
  const AccuracyReport report = MakeReport(std::move(entries));
  printer.Report(report);
  if (!report.overall) return kExitStopped;
  if (plan.writeCalibration && !WriteCalibrationFile(*plan.writeCalibration, report, printer.Err()))
    return kExitStopped;
  return kExitResults;
}

}  // namespace tarvelo::cli
