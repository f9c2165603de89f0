/*
 * Builds a form from each calculation text, readies it and runs one rate search over them all.
 * Stops come back as text: a calculation's own in stopped, the reason for the whole in why. The
 * search starts only when no calculation has stopped.
 */
#include "fit/DiscFit.h"

#include <memory>

#include "core/CalcFiles.h"
#include "core/Estimate.h"

namespace tarvelo {

DiscFitAnswer FitDisc(const DiscFitQuestion& question, std::string_view asker) {
  DiscFitAnswer answer;
  answer.limitMb = LimitMb(question.size, question.margin);
  answer.limitBytes = LimitBytes(question.size, question.margin);
  const std::size_t count = question.calculations.size();
  // Sized before the first return, so both lists match the question's calculations even when none
  // is loaded.
  answer.probableMb.resize(count);
  answer.stopped.resize(count);
  if (answer.limitMb < 1) {
    answer.why = "The margin leaves no room on the disc.";
    return answer;
  }

  std::vector<std::unique_ptr<Calculation>> calculations;
  std::vector<Calculation*> ready;
  for (std::size_t i = 0; i < count; ++i) {
    // Held by pointer because ready keeps raw addresses, which must survive the vector's growth.
    Calculation& c = *calculations.emplace_back(std::make_unique<Calculation>());
    c.form.RunEvent([&] { LoadCalcText(c.form.State(), question.calculations[i]); });
    if (!c.ops.Stopped() && ReadyToFit(c, asker)) ready.push_back(&c);
    answer.stopped[i] = c.ops.Stopped();
  }
  if (ready.size() != count) {
    answer.why = count == 1 ? *answer.stopped.front()
                            : "No common video rate: " + std::to_string(count - ready.size()) +
                                  " of " + std::to_string(count) + " calculations stopped.";
    return answer;
  }

  Calculation& first = *ready.front();
  // Run as an event of the first form, so a FitError from the calibration or the search becomes
  // the text in first.ops.
  first.form.RunEvent([&] {
    std::optional<AppliedCalibration> calibration;
    if (question.finished && !question.finished->empty())
      calibration = CalibrateFor(*question.finished, ready, {std::nullopt, question.keepOutliers},
                                 answer.limitMb);
    answer.fit = FitVideoRate(ready, {answer.limitMb, answer.limitBytes}, calibration);
  });
  if (first.ops.Stopped()) {
    answer.why = *first.ops.Stopped();
    answer.fit.reset();
    return answer;
  }
  // The search leaves the forms at the rate it returns, so these totals belong to that rate.
  for (std::size_t i = 0; i < count; ++i)
    answer.probableMb[i] = calculations[i]->form.State().Figures().ProbableTotal;
  return answer;
}

}  // namespace tarvelo
