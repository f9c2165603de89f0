#include "cli/Fit.h"

#include <limits>
#include <string>

#include "cli/CliOps.h"
#include "core/Calculate.h"
#include "core/estimate.h"

namespace tarvelo::cli {

namespace {

struct Probe {
  bool finished;  // the command ran to its results
  std::int32_t probableTotal;
};

Probe RunAt(TForm1& form, CliOps& ops, std::int32_t rate) {
  form.State().EdtVidRate.Text = std::to_string(rate);
  ops.Clear();
  form.RunEvent(&TForm1::Button1Click);  // a failure becomes the error box's text
  if (ops.Stopped()) return {false, 0};
  return {true, ComputeResultFigures(form.VideoSizeMb(), form.AudioSizeMb()).ProbableTotal};
}

bool Fits(const Probe& p, std::int32_t sizeMb) { return p.finished && p.probableTotal <= sizeMb; }

}  // namespace

void FitVideoRate(TForm1& form, CliOps& ops, std::int32_t sizeMb) {
  const std::string& mode = form.State().CmbBxVariable.Text();
  if (mode != "1-Pass")
    throw FitError("--fit needs the encoder mode \"1-Pass\": in the mode \"" + mode +
                   "\" the video rate counts for nothing.");

  const Probe floor = RunAt(form, ops, 0);
  if (!floor.finished) return;  // what stops it at 0 stops it at every rate: ops has it
  // Without play time every rate gives the same total, and below zero a greater rate less.
  if (ReadDecimal(form.State().EdtTime.Text()) <= 0)
    throw FitError("--fit needs a play time above zero.");
  if (floor.probableTotal > sizeMb)
    throw FitError("No video rate fits in " + std::to_string(sizeMb) +
                   " Mb: even the rate 0 gives a probable total of " +
                   std::to_string(floor.probableTotal) + " Mb.");

  // fits(low) holds throughout, and fits(high) fails unless high is the greatest rate.
  std::int32_t low = 0;
  std::int32_t high = std::numeric_limits<std::int32_t>::max();
  if (!Fits(RunAt(form, ops, high), sizeMb)) {
    while (high - low > 1) {
      const std::int32_t middle = low + (high - low) / 2;
      (Fits(RunAt(form, ops, middle), sizeMb) ? low : high) = middle;
    }
  } else {
    low = high;
  }
  RunAt(form, ops, low);  // the results shown are those of the rate found
}

}  // namespace tarvelo::cli
