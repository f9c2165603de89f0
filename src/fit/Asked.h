#pragma once
// What the rates ask: the bytes of a file whose encoder spends the rates it is given, the figure
// that a fit holds against its limit beside the probable total.
//
// The probable total is the estimate's model of one family of encoders; an encoder that
// controls its rate spends what the rates ask whatever the material, a little more at times.
// So the file is (video rate + sound rate) x play time of stream, in kbit/s of 1,000 bits,
// plus what the container adds for its frames and headers (AVI as ffmpeg's muxer writes it),
// plus the encoder's tolerance on the video stream. The figures were measured with Debian 12's
// ffmpeg 5.1 (docs/real-encodes.md); the manual page names them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvelo {

class TCalcState;

// How far above its rate a rate-controlled MPEG-4 encoder's video stream lands: a share of the
// stream, and a few seconds at its rate, which its rate control spends before it settles. Of
// ffmpeg's mpeg4 and libxvid, one and two pass, on moving pictures that they followed, the
// one-pass encodes came out up to 7 seconds' worth above the rate (at 1 minute 4 % in the
// median), the two-pass libxvid encodes up to 3.9 % above it in nine of ten.
inline constexpr double kEncoderShare = 0.03;
inline constexpr double kEncoderSeconds = 5;

// AVI as ffmpeg writes it: its headers (10,004 bytes for one video and one MP3 stream, and the
// empty chunk that starts the video), and for each chunk its header and index entry, 24 bytes,
// and the byte that pads half of them to an even length, with one chunk for each video frame and
// each sound frame. Rounded up, so that the figure never falls short of a file.
inline constexpr double kAviHeaderBytes = 10'100;
inline constexpr double kAviChunkBytes = 25;
// Above a RIFF part of a gibibyte ffmpeg starts a new one and indexes each chunk once more.
inline constexpr double kAviOpenDmlChunkBytes = 8;
inline constexpr double kAviRiffBytes = 1024.0 * 1024 * 1024;

// The figures of one calculation at one video rate.
struct AskedFile {
  double videoBytes = 0;      // video rate x play time
  double soundBytes = 0;      // sound rate x play time
  double containerBytes = 0;  // the AVI headers and chunks
  double toleranceBytes = 0;  // the encoder's tolerance on the video stream
  double StreamBytes() const { return videoBytes + soundBytes + containerBytes; }
  // With the encoder's tolerance: the most that the rates ask.
  double Bytes() const { return StreamBytes() + toleranceBytes; }
};

// What the rates of the state ask at the video rate given, with the sound rate and play time
// that its last Calculate command read and the frame rate, sample rate and sound codec of the
// state. Nothing where the sound rate is below zero or the play time is not above zero.
std::optional<AskedFile> AskedAt(const TCalcState& s, std::int32_t videoRate);

// The frames per second and the frame's pixels of the state's buttons; the largest of each
// where no button of its group is chosen.
double FramesPerSecond(const TCalcState& s);
double PixelsPerFrame(const TCalcState& s);

// The video rate's bits for each pixel of a frame, at the state's frame size and frame rate.
double BitsPerPixel(const TCalcState& s, std::int32_t videoRate);

// What the rates ask cannot be right: a video rate too small for the picture, or more than an
// MPEG-4 encoder can spend on it, or a play time under five minutes, for which the estimate
// raises the video by a fifth. One sentence each (Windows-1252), none when all is well.
std::vector<std::string> FitWarnings(const TCalcState& s, std::int32_t videoRate);

// The least and the most bits per pixel and frame that an MPEG-4 encoder follows: below, it
// cannot make frames that small and the file comes out larger; above, it spends all it can at
// its finest quantizer and the rate goes unused.
// On moving pictures ffmpeg's mpeg4 and libxvid followed their rate from 0.07 (640x352) to 0.2
// (320x240) bits per pixel and frame, never below; they reached their finest quantizer at 0.6
// to 1.5 on most pictures (5 on noise).
inline constexpr double kLeastBitsPerPixel = 0.07;
inline constexpr double kMostBitsPerPixel = 1.5;

}  // namespace tarvelo
