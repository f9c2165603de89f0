#pragma once
// What the rates of a movie ask, worked out apart from the program from its definition: the
// streams at their rates in kbit/s of 1,000 bits over the play time, plus AVI as ffmpeg writes
// it (10,100 bytes of headers, 25 bytes for each chunk: a video frame, or an MP3 frame of 1,152
// samples at 32 kHz and above and 576 below, or 1,024 samples of uncompressed sound; 8 more
// for each chunk when the streams reach a gibibyte), plus 3 % of the video stream and 5
// seconds of it (the whole of a shorter one) for the encoder.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvelo::test {

struct MovieRates {
  double minutes = 90;
  std::int64_t soundKbps = 128;
  double fps = 29.97;
  double sampleHz = 44100;
  bool mp3 = true;
};

// The streams with the container, and the video stream alone.
struct RatesFigures {
  double withContainer = 0, video = 0, seconds = 0;
  double Plain() const {
    return withContainer + 0.03 * video + std::min(seconds, 5.0) * video / seconds;
  }
};

inline RatesFigures RatesAt(const MovieRates& m, std::int64_t videoKbps) {
  const double seconds = m.minutes * 60;
  RatesFigures f;
  f.video = static_cast<double>(videoKbps) * 125 * seconds;
  const double streams = f.video + static_cast<double>(m.soundKbps) * 125 * seconds;
  const double soundFrames = m.sampleHz / (!m.mp3 ? 1024 : m.sampleHz >= 32000 ? 1152 : 576);
  const double chunks = (m.fps + soundFrames) * seconds;
  const bool large = streams >= 1024.0 * 1024 * 1024;
  f.withContainer = streams + 10100 + chunks * (large ? 33 : 25);
  f.seconds = seconds;
  return f;
}

}  // namespace tarvelo::test
