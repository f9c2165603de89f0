#pragma once
// The choices of the window's drop-down lists that the program gives a meaning, one row each:
// the text the choice is known by, its factor in the size estimate and, where it has one, its
// flag in the encoder option line. The lists of the state, the estimate, the option line and
// the codec rule all read these rows, so a new choice is a new row in Choices.cpp.
//
// A row's factor k turns the estimate's working value W into W + k × W: the product is formed
// first and then added, each operation rounded on its own in extended precision. A negative k
// makes W − |k| × W bit for bit, since a product's sign comes out exactly; a k of 0 leaves W
// as it is. Texts are compared whole, byte for byte; a text that matches no row is no choice.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::choices {

// ---- The choices that code names ------------------------------------------------------------

inline constexpr char kMpeg4[] = "DivX MPEG-4";            // the codec without advanced options
inline constexpr char kFirstPro[] = "DivX MPEG-5.00 Pro";  // the codec at start
inline constexpr char kOnePass[] = "1-Pass";               // the mode at start and after Default
inline constexpr char kQualityBased[] = "1-Pass Quality-based";
inline constexpr char kSlowest[] = "Slowest";                        // the performance at start
inline constexpr char kHighAction[] = "High action, Lots of color";  // the movie type at start
inline constexpr char kLowAction[] = "Low action, Low movement";
inline constexpr char kDetailed3D[] = "High detailed 3D animation";  // the first cartoon type
inline constexpr char kLayer3[] = "MPEG Layer-3";                    // the sound codec at start
// The common sound setting at start; the blank run is part of the text.
inline constexpr char k128Stereo[] = "128 kBit/s, 44,100 Hz, Stereo       16KB/s";

// ---- The rows -------------------------------------------------------------------------------

struct Codec {
  std::string_view text;
  long double factor;
  bool pro;  // a Pro codec offers the advanced options; the others force the mode "1-Pass"
};

// The box a mode takes its rate from: the video rate, or the quantizer.
enum class RateBox : unsigned char { VideoRate, Quantizer };

struct Mode {
  std::string_view text;
  long double factor;  // counted only while the mode box is enabled
  const char* flag;
  RateBox rate;       // the box whose number the estimate multiplies
  bool showsRateBox;  // whether choosing it puts that box in the window, in place of the other
};

struct Performance {
  std::string_view text;
  long double factor;  // counted only while the performance box is enabled
  const char* flag;
};

// A movie or cartoon type, or a sound codec: a text and its factor.
struct Factor {
  std::string_view text;
  long double factor;
};

// A common sound setting fills in the audio controls: it chooses a sample-rate button by its
// token, ticks one channel box and writes the sound rate. The channel boxes are set in one of
// three orders: Dolby off, Stereo on, Mono off; Stereo on, Dolby off, Mono off; or Stereo off,
// Dolby off, Mono on.
enum class ChannelWrites : unsigned char { DolbyFirst, StereoFirst, MonoOnly };
struct SoundPreset {
  std::string_view text;
  const char* sampleRate;
  ChannelWrites channels;
  const char* soundRate;
};

// In the order the lists offer them; the estimate tests them in the same order.
std::span<const Codec> Codecs();
std::span<const Mode> Modes();
std::span<const Performance> Performances();
std::span<const Factor> MovieTypes();    // the list while the cartoon box is clear
std::span<const Factor> CartoonTypes();  // the list while it is ticked
std::span<const Factor> SoundCodecs();
std::span<const SoundPreset> SoundPresets();

// The row whose text is the whole text, or nullptr.
template <class Row>
const Row* Find(std::span<const Row> rows, std::string_view text) {
  for (const Row& row : rows)
    if (row.text == text) return &row;
  return nullptr;
}

// The texts of the rows, as a combo box lists them.
template <class Row>
std::vector<std::string> TextsOf(std::span<const Row> rows) {
  std::vector<std::string> texts;
  for (const Row& row : rows) texts.emplace_back(row.text);
  return texts;
}

}  // namespace tarvelo::choices
