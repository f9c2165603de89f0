/*
 * Holds the constant rows behind the drop-down lists and lends them out as read-only spans. The
 * estimate and the option line look a row up by its text with Find and then read its factor or
 * flag. Find stops at the first match, so a text repeated within a table would hide the later row.
 */
#include "core/Choices.h"

namespace tarvelo::choices {

namespace {

// clang-format off
constexpr Codec kCodecs[] = {
    // text                  factor   pro
    {kMpeg4,                 0,       false},
    {kFirstPro,              -0.01L,  true},
    {"DivX MPEG-5.01 Pro",   -0.01L,  true},
    {"DivX MPEG-5.02 Pro",   -0.01L,  true},
};

// The two 2-Pass modes take the quantizer but leave the window's boxes as they are.
constexpr Mode kModes[] = {
    // text                  factor  flag     rate                 shows the box
    {kOnePass,               0,      "-b1",   RateBox::VideoRate,  true},
    {kQualityBased,          165,    "-b1q",  RateBox::Quantizer,  true},
    {"2-Pass First Pass",    0,      "-b21",  RateBox::Quantizer,  false},
    {"2-Pass Second Pass",   0,      "-b22",  RateBox::Quantizer,  false},
};

// The L suffix keeps each factor in extended precision; a plain 0.035 would be rounded to double
// first. A video amount of 10,000,000, which is 1000 Mb, becomes 10,350,000 or 1035 Mb with
// "Fastest".
constexpr Performance kPerformances[] = {
    // text       factor   flag
    {"Fastest",   0.035L,  "-pq 1"},
    {"Fast",      0.022L,  "-pq 2"},
    {"Medium",    0.015L,  "-pq 3"},
    {"Slow",      0.005L,  "-pq 4"},
    {kSlowest,    0,       "-pq 5"},
};

// From 1000 Mb the first row makes 1263 Mb, and the last, whose factor is negative, 900 Mb.
constexpr Factor kMovieTypes[] = {
    {"Extreme movement/color",      0.263L},
    {kHighAction,                   0.03L},
    {"Med action, Story action",    -0.035L},
    {kLowAction,                    -0.1L},
};

// The estimate searches these rows after kMovieTypes, so a text in both tables would take the
// movie type's factor.
constexpr Factor kCartoonTypes[] = {
    {kDetailed3D,                   0.03L},
    {"High movement 2D animation",  0.03L},
    {"Med movement 2D animation",   -0.094L},
};

// The factor comes on top of the amount: 40 Mb without compression becomes 40 + 400.4, which
// WholeMb cuts to 440.
constexpr Factor kSoundCodecs[] = {
    {kLayer3,                       0},
    {"No compression (Wav)",        10.01L},
};
// The blank runs are part of the texts.
constexpr SoundPreset kSoundPresets[] = {
    {"320 kBit/s, 48,000 Hz, Stereo       40KB/s",   "44800", ChannelWrites::DolbyFirst,  "320"},
    {"320 kBit/s, 44,100 Hz, Stereo       40KB/s",   "44100", ChannelWrites::DolbyFirst,  "320"},
    {"256 kBit/s, 44,100 Hz, Stereo       32KB/s",   "44100", ChannelWrites::DolbyFirst,  "256"},
    {"224 kBit/s, 44,100 Hz, Stereo       28KB/s",   "44100", ChannelWrites::DolbyFirst,  "224"},
    {"192 kBit/s, 44,100 Hz, Stereo       24KB/s",   "44100", ChannelWrites::DolbyFirst,  "192"},
    {"160 kBit/s, 44,100 Hz, Stereo       20KB/s",   "44100", ChannelWrites::DolbyFirst,  "160"},
    {k128Stereo,                                     "44100", ChannelWrites::DolbyFirst,  "128"},
    {"112 kBit/s, 44,100 Hz, Stereo       14KB/s",   "44100", ChannelWrites::StereoFirst, "112"},
    {"  96 kBit/s, 44,100 Hz, Stereo       12KB/s",  "44100", ChannelWrites::StereoFirst, "96"},
    {"  64 kBit/s, 22,050 Hz, Stereo         8KB/s", "22050", ChannelWrites::StereoFirst, "64"},
    {"  32 kBit/s, 22,050 Hz, Mono          4KB/s",  "22050", ChannelWrites::MonoOnly,    "32"},
};
// clang-format on

}  // namespace

// The arrays last as long as the program, so the spans and the row pointers that Find returns stay
// valid.
std::span<const Codec> Codecs() { return kCodecs; }
std::span<const Mode> Modes() { return kModes; }
std::span<const Performance> Performances() { return kPerformances; }
std::span<const Factor> MovieTypes() { return kMovieTypes; }
std::span<const Factor> CartoonTypes() { return kCartoonTypes; }
std::span<const Factor> SoundCodecs() { return kSoundCodecs; }
std::span<const SoundPreset> SoundPresets() { return kSoundPresets; }

}  // namespace tarvelo::choices
