#pragma once
// The choices made with buttons, one row each: the radio button or channel box, the token that
// the calculation files hold for it, and its part in the size estimate. The estimate and the
// file's key table read these rows; a new button of a group is a new row in ButtonChoices.cpp.
// Factors work as in Choices.h: W + k × W, product first, and a k of 0 leaves W as it is.

#include <span>

#include "core/CalcState.h"

namespace tarvelo::choices {

// A resolution or frame-rate button.
struct Button {
  TRadioButton TCalcState::*button;
  const char* token;
  long double factor;
};

// A sample-rate button. Its scale also carries the estimate's division by 10000.
struct SampleRate {
  TRadioButton TCalcState::*button;
  const char* token;
  long double (*scale)(long double w);
  double hertz;  // the samples per second that the button means
};

// A channel box. scale is nullptr for a box the estimate does not read.
struct Channel {
  TCheckBox TCalcState::*box;
  const char* token;
  long double (*scale)(long double w);
  int estimateRank;  // among ticked boxes the estimate takes the one of the lowest rank
};

// Each group in the window's order, which is also the order the estimate tests its buttons.
std::span<const Button> Resolutions();
std::span<const Button> FrameRates();
std::span<const SampleRate> SampleRates();
// The channel boxes in the window's order, in which a load sets them.
std::span<const Channel> Channels();

}  // namespace tarvelo::choices
