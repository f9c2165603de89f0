/*
 * Works out what a video rate means for the finished AVI file: the bytes of picture and sound,
 * what the container adds, how far the encoder may miss, and the bits left to each pixel. The
 * sound rate and play time come from the last Calculate command, but the frame rate, frame size
 * and sample rate come from the buttons as they stand now. Results agree with the calculation only
 * while those buttons are unchanged since it ran.
 */
#include "fit/Asked.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/ButtonChoices.h"
#include "core/CalcState.h"
#include "core/Choices.h"
#include "core/Estimate.h"
#include "fit/Accuracy.h"
#include "fit/Fit.h"

namespace tarvelo {

namespace {

// Reads the number at the start of the text, with a point as decimal mark in every locale; a text
// that starts with none gives 0.
double Number(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The chosen sample rate; the highest where no button is chosen.
double SamplesPerSecond(const TCalcState& s) {
  double highest = 0;
  for (const choices::SampleRate& r : choices::SampleRates()) {
    if ((s.*r.button).Checked()) return r.hertz;
    highest = std::max(highest, r.hertz);
  }
  return highest;
}

// MPEG-1 Layer III frames hold 1152 samples, those of its lower sample rates 576; ffmpeg
// hands uncompressed sound to the muxer in packets of 1024 samples.
double SoundFramesPerSecond(const TCalcState& s) {
  const double samples = SamplesPerSecond(s);
  // Any sound codec other than Layer III is counted as uncompressed. At 44100 Hz that is 43.07
  // packets a second, against 38.28 Layer III frames; 22050 Hz with 576 samples to a frame gives
  // 38.28 as well.
  if (s.CBoxAudio.Text() != choices::kLayer3) return samples / 1024;
  return samples / (samples >= 32000 ? 1152 : 576);
}

// The frame's width and height of the token "720*576".
std::pair<double, double> FrameSize(std::string_view token) {
  // The token must hold a star, as the two halves are cut around it.
  const std::size_t star = token.find('*');
  return {Number(token.substr(0, star)), Number(token.substr(star + 1))};
}

// The token of the chosen resolution button; the largest where none is chosen.
std::string_view ResolutionToken(const TCalcState& s) {
  std::string_view largest;
  double most = 0;
  for (const choices::Button& b : choices::Resolutions()) {
    if ((s.*b.button).Checked()) return b.token;
    const auto [width, height] = FrameSize(b.token);
    // Compared by area, "720*576" being 414,720 pixels; of two equal areas the first stays.
    if (width * height > most) {
      most = width * height;
      largest = b.token;
    }
  }
  return largest;
}

// "29.97", "25".
std::string FpsText(double fps) { return Fixed(fps, fps == std::floor(fps) ? 0 : 2); }

// "1 minute", "4.5 minutes", "0.33 minutes".
std::string MinutesText(double minutes) {
  const std::string text = FixedTrimmed(minutes, 2);
  // Decided on the rounded text, so that 1.001 also reads "1 minute".
  return text + (text == "1" ? " minute" : " minutes");
}

}  // namespace

double FramesPerSecond(const TCalcState& s) {
  double greatest = 0;
  for (const choices::Button& b : choices::FrameRates()) {
    if ((s.*b.button).Checked()) return Number(b.token);
    greatest = std::max(greatest, Number(b.token));
  }
  return greatest;
}

double PixelsPerFrame(const TCalcState& s) {
  const auto [width, height] = FrameSize(ResolutionToken(s));
  return width * height;
}

// videoRate is not checked, so the caller must pass one above zero; the sound rate and play time
// are checked here.
std::optional<AskedFile> AskedAt(const TCalcState& s, std::int32_t videoRate) {
  const ResultFigures& figures = s.Figures();
  const std::int32_t sound = figures.SoundRate;
  const auto seconds = static_cast<double>(figures.PlayTime) * 60;
  if (sound < 0 || !(seconds > 0) || !std::isfinite(seconds)) return std::nullopt;
  AskedFile f;
  // From kbit/s to bytes: 900 kbit/s over 90 minutes is 900 x 125 x 5400 = 607,500,000.
  f.videoBytes = static_cast<double>(videoRate) * 1000 / 8 * seconds;
  f.soundBytes = static_cast<double>(sound) * 1000 / 8 * seconds;
  // Each video frame and each sound packet is a chunk of its own: 25 fps with 38.28 sound frames a
  // second makes about 341,719 chunks in 90 minutes.
  const double chunks = (FramesPerSecond(s) + SoundFramesPerSecond(s)) * seconds;
  // How many times the streams fill a whole RIFF part. From the first one on, the OpenDML cost is
  // charged for every chunk of the file, not just for those past the limit.
  const double parts = std::floor((f.videoBytes + f.soundBytes) / kAviRiffBytes);
  f.containerBytes =
      kAviHeaderBytes + chunks * kAviChunkBytes + (parts > 0 ? chunks * kAviOpenDmlChunkBytes : 0);
  // A share of the video plus some seconds at its rate; a movie shorter than kEncoderSeconds
  // counts only its own length.
  f.toleranceBytes = kEncoderShare * f.videoBytes +
                     std::min(seconds, kEncoderSeconds) * static_cast<double>(videoRate) * 1000 / 8;
  return f;
}

double BitsPerPixel(const TCalcState& s, std::int32_t videoRate) {
  // 900 kbit/s at 640*352 and 25 fps is 900,000 / (25 x 225,280), about 0.160.
  return static_cast<double>(videoRate) * 1000 / (FramesPerSecond(s) * PixelsPerFrame(s));
}

std::vector<std::string> FitWarnings(const TCalcState& s, std::int32_t videoRate) {
  std::vector<std::string> warnings;
  const double fps = FramesPerSecond(s);
  const double bits = BitsPerPixel(s, videoRate);
  const std::string rate = "The video rate " + std::to_string(videoRate) + " kbit/s gives ";
  const std::string picture = " bits per pixel and frame at " + std::string(ResolutionToken(s)) +
                              " and " + FpsText(fps) + " fps";
  // A value exactly on either limit gives no warning. The low one is printed with a decimal more
  // than its limit, so that a value just below it is less likely to read the same.
  if (bits < kLeastBitsPerPixel)
    warnings.push_back(rate + Fixed(bits, 3) + picture + ", less than the " +
                       Fixed(kLeastBitsPerPixel, 2) +
                       " from which an MPEG-4 encoder follows its rate on moving pictures: the "
                       "file may come out larger; a smaller frame, a lower frame rate or less "
                       "sound leaves more to each pixel.");
  else if (bits > kMostBitsPerPixel)
    warnings.push_back(rate + Fixed(bits, 1) + picture + ", more than the " +
                       Fixed(kMostBitsPerPixel, 1) +
                       " that an MPEG-4 encoder spends on most pictures: the file may come out "
                       "smaller.");
  const std::string& time = s.EdtTime.Text();
  const auto minutes = static_cast<double>(s.Figures().PlayTime);
  // Quotes the text in the box beside the minutes that the last calculation took from it, so that
  // a misreading shows.
  if (!ReadsWholeDecimal(time))
    warnings.push_back("The play time \"" + time + "\" is read as " + MinutesText(minutes) +
                       ": type the minutes alone, as a decimal number.");
  // Independent of the warnings above, so a short movie can bring this one as well.
  if (ShortPlay(s))
    warnings.push_back("The play time of " + MinutesText(minutes) +
                       " is under five minutes, for which the estimate adds a fifth to the "
                       "video: the probable total is far above what the rates ask.");
  return warnings;
}

}  // namespace tarvelo
