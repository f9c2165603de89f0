#pragma once
// What the rates ask: the bytes of a file whose encoder spends the rates it is given, the figure
// that a fit holds against its limit beside the probable total.
//
// The probable total is the estimate's model of one family of encoders; an encoder that
// controls its rate spends what the rates ask whatever the material, a little more at times.
// So the file is (video rate + sound rate) x play time of stream, in kbit/s of 1,000 bits,
// plus what the container adds for its frames and headers (AVI as ffmpeg's muxer writes it),
// plus the encoder's tolerance on the video stream. The figures were measured with Debian 12's
// ffmpeg 5.1 (bench/real_encode.sh); the manual page names them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvelo {

class TCalcState;

// How far above its rate a rate-controlled MPEG-4 encoder's video stream lands, as a share.
inline constexpr double kEncoderTolerance = 0.02;

// AVI as ffmpeg writes it: the headers, and for each chunk its header, its index entry and the
// byte that pads it to an even length, with one chunk for each video frame and each sound frame.
inline constexpr double kAviHeaderBytes = 12'000;
inline constexpr double kAviChunkBytes = 25;
// Above a RIFF part of a gibibyte ffmpeg starts a new one and indexes each chunk once more.
inline constexpr double kAviOpenDmlChunkBytes = 8;
inline constexpr double kAviRiffBytes = 1024.0 * 1024 * 1024;

// The figures of one calculation at one video rate.
struct AskedFile {
  double videoBytes = 0;      // video rate x play time
  double soundBytes = 0;      // sound rate x play time
  double containerBytes = 0;  // the AVI headers and chunks
  double StreamBytes() const { return videoBytes + soundBytes + containerBytes; }
  // With the encoder's tolerance on the video: the most that the rates ask.
  double Bytes() const { return StreamBytes() + kEncoderTolerance * videoBytes; }
};

// What the rates of the state ask at the video rate given, with the sound rate and play time
// that its last Calculate command read and the frame rate, sample rate and sound codec of the
// state. Nothing where the sound rate is below zero or the play time is not above zero.
std::optional<AskedFile> AskedAt(const TCalcState& s, std::int32_t videoRate);

// The frames per second and the frame's pixels of the state's buttons; the largest of each
// where no button of its group is chosen.
double FramesPerSecond(const TCalcState& s);
double PixelsPerFrame(const TCalcState& s);

// What the rates ask cannot be right: a video rate too small for the picture, or more than an
// MPEG-4 encoder can spend on it, or a play time under five minutes, for which the estimate
// raises the video by a fifth. One sentence each (Windows-1252), none when all is well.
std::vector<std::string> FitWarnings(const TCalcState& s, std::int32_t videoRate);

// The least and the most bits per pixel and frame that an MPEG-4 encoder follows: below, it
// cannot make a frame that small and the file comes out larger; above, it spends all it can at
// its finest quantizer and the rate goes unused.
inline constexpr double kLeastBitsPerPixel = 0.015;
inline constexpr double kMostBitsPerPixel = 3.0;

}  // namespace tarvelo
