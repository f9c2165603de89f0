#include "core/ButtonChoices.h"

namespace tarvelo::choices {

namespace {

// clang-format off
// The resolution's factor applies to the first product, time × 60 × rate.
constexpr Button kResolutions[] = {
    {&TCalcState::Rad720,   "720*576",  0.01L},
    {&TCalcState::Rad640,   "640*352",  0},
    {&TCalcState::Rad320,   "320*288",  -0.01L},
};

constexpr Button kFrameRates[] = {
    {&TCalcState::Rad2997,  "29.97",    0},
    {&TCalcState::Rad25,    "25",       -0.001L},
    {&TCalcState::Rad20,    "20",       -0.002L},
};

// The button captioned "48000" is stored as "44800"; files hold that token.
constexpr SampleRate kSampleRates[] = {
    {&TCalcState::Rad448, "44800",
     [](long double w) { return w / 10000 + (0.09L * w - 69) / 10000; }, 48000},
    {&TCalcState::Rad441, "44100", [](long double w) { return w / 10000; }, 44100},
    {&TCalcState::Rad220, "22050", [](long double w) { return w / 10000 / 2; }, 22050},
    {&TCalcState::Rad110, "11025", [](long double w) { return w / 10000 / 2 / 2; }, 11025},
};

// Stereo wins over Dolby when code has ticked both; Mono leaves W as it is.
constexpr Channel kChannels[] = {
    {&TCalcState::Dolby,  "Dolby 5.1", [](long double w) { return w + 4 * w; }, 1},
    {&TCalcState::Stereo, "Stereo",    [](long double w) { return w * 2; },     0},
    {&TCalcState::Mono,   "Mono",      nullptr,                                 2},
};
// clang-format on

}  // namespace

std::span<const Button> Resolutions() { return kResolutions; }
std::span<const Button> FrameRates() { return kFrameRates; }
std::span<const SampleRate> SampleRates() { return kSampleRates; }
std::span<const Channel> Channels() { return kChannels; }

}  // namespace tarvelo::choices
