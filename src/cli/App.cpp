/*
 * Turns the arguments into a plan, carries out the plan's mode and returns the exit status, with
 * results going through one Printer and a usage error straight to err.
 */
#include "cli/App.h"

#include <string>

#include "cli/Calculator.h"
#include "cli/CommandLine.h"
#include "cli/Modes.h"
#include "cli/Output.h"
#include "cli/VisibleText.h"
#include "core/Version.h"
#include "fit/OwnSizes.h"

namespace tarvelo::cli {

namespace {

int RunMode(const Plan& plan, Calculator& calculator, Printer& printer,
            std::span<const NamedSize> ownSizes) {
  // A mode without a case here would print nothing and end with status 2, as a wrong command line
  // does.
  switch (plan.mode) {
    case Mode::Help: printer.Text(HelpText(ownSizes)); return kExitResults;
    case Mode::Version:
      printer.Text("tarvelo-calc " + std::string(kVersion) + "\n");
      return kExitResults;
    case Mode::Calculate: return Calculate(plan, calculator, printer);
    case Mode::Fit: return Fit(plan, calculator, printer);
    case Mode::FitTogether: return FitTogether(plan, calculator, printer);
    case Mode::Accuracy: return Accuracy(plan, calculator, printer);
  }
  return kExitUsage;  // a mode of no case: every mode has one
}

}  // namespace

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err, const Startup& startup) {
  // Loaded before parsing because both the parser and the help text take these sizes.
  const std::vector<NamedSize> ownSizes = LoadOwnSizes();
  Plan plan;
  try {
    plan = ParseCommandLine(args, ownSizes);
  } catch (const UsageError& e) {
    err << kProgramPrefix << VisibleText(e.what()) << '\n';
    return kExitUsage;
  }
  // The output form is known only once the plan is parsed, so a usage error above is plain text
  // even when JSON was asked for.
  Printer printer(out, err, plan.form);
  // The calculator keeps references to plan.inputs and in, so both must outlive it.
  Calculator calculator(plan.inputs, in, startup.stdinClosed);
  // Done receives the mode's status and has the last word on what is returned.
  return printer.Done(RunMode(plan, calculator, printer, ownSizes));
}

}  // namespace tarvelo::cli
