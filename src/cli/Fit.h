#pragma once
// --fit: the greatest whole video rate at which the probable total stays within a limit; with
// --together, at which the probable totals of several calculations add up to at most it.
//
// Each candidate rate is put into the video rate box and the Calculate command itself runs, so
// the answer is the estimate's own, not an approximation of it. The probable total never
// shrinks as the rate grows (at a play time above zero), so a bisection over the whole numbers
// 1 to 2147483647 is exact; a rate whose command stops (a value too large to keep) counts as
// too large.

#include <cstdint>
#include <span>
#include <string>

#include "cli/CliOps.h"
#include "core/Failure.h"

namespace tarvelo::cli {

// Why --fit has no answer. The message carries its own full stop.
class FitError : public Failure {
 public:
  explicit FitError(const std::string& message) : Failure(message) {}
};

// Readies one calculation for the search, as one event of its form: the encoder mode must be
// "1-Pass" (the rate counts for nothing in the others) and the play time, as the estimate reads
// it, above zero, or the event stops with FitError; the Calculate command runs at the rate 1,
// and what stops it there (an empty play time, a missing sound rate) stops the event with the
// command's own message. Returns whether the calculation is ready.
bool ReadyToFit(Calculation& c);

struct FitFound {
  std::int32_t rate;
  std::int64_t probableTotal;  // of all the calculations together
};

// Searches the rate for calculations that are ReadyToFit and leaves each at the rate found,
// with the results of the Calculate command for it. Throws FitError when even the rate 1
// overshoots the limit.
FitFound FitVideoRate(std::span<Calculation* const> calculations, std::int64_t limitMb);

}  // namespace tarvelo::cli
