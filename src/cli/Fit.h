#pragma once
// --fit SIZE: the greatest whole video rate whose probable total size is at most SIZE Mb.
//
// Each candidate rate is put into the video rate box and the Calculate command itself runs, so
// the answer is the estimate's own, not an approximation of it. The probable total never
// shrinks as the rate grows, so a bisection over the whole numbers 0 to 2147483647 is exact; a
// rate whose command stops (a value too large to keep) counts as too large.

#include <cstdint>

#include "core/Failure.h"

namespace tarvelo {
class TForm1;
}

namespace tarvelo::cli {

class CliOps;

// Why --fit has no answer for this calculation. The message carries its own full stop.
class FitError : public Failure {
 public:
  explicit FitError(const std::string& message) : Failure(message) {}
};

// Leaves the found rate in the video rate box and the results of the Calculate command for it
// in the form. Throws FitError when the encoder mode is not "1-Pass" (the rate then counts for
// nothing), when the play time (as the estimate reads it) is zero or below, or when even the
// rate 0 overshoots; a command that stops at the rate 0 for another reason (an empty play time
// among them) leaves its message in ops and the search ends there.
void FitVideoRate(TForm1& form, CliOps& ops, std::int32_t sizeMb);

}  // namespace tarvelo::cli
