#include "tools/render/Demo.h"

#include <cstdint>

namespace render {
namespace {

// Am, F, C, G: one chord a bar, four voices each (Hz, equal temperament, A4 = 440).
constexpr double kChords[kDemoBars][4] = {
    {110.000, 220.000, 261.626, 329.628},
    {87.307, 174.614, 220.000, 261.626},
    {130.813, 196.000, 261.626, 329.628},
    {97.999, 195.998, 246.942, 293.665},
};
// Three saws a voice, spread a few cents, mirrored between left and right.
constexpr double kDetune[3] = {0.99652, 1.0, 1.00412};

// A saw with its step smoothed over one sample either side (polyBLEP), so that the pad has
// no aliasing to speak of.
double blepSaw(double phase, double increment) {
  double v = 2.0 * phase - 1.0;
  if (phase < increment) {
    const double t = phase / increment;
    v -= t + t - t * t - 1.0;
  } else if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    v -= t * t + t + t + 1.0;
  }
  return v;
}

double smoothstep(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return x * x * (3.0 - 2.0 * x);
}

}  // namespace

AudioData synthesiseDemoPad(double sampleRate) {
  const double barSeconds = 4.0 * 60.0 / kDemoBpm;
  const std::int64_t barFrames = static_cast<std::int64_t>(barSeconds * sampleRate + 0.5);
  const std::int64_t frames = barFrames * kDemoBars;
  AudioData audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(2, std::vector<float>(static_cast<std::size_t>(frames)));

  const double attack = 0.35 * sampleRate;   // soft swell into each chord
  const double release = 0.08 * sampleRate;  // short fade at the chord change
  for (int side = 0; side < 2; ++side) {
    double phase[kDemoBars][4][3] = {};
    // Start phases spread so that the saws do not line up at the chord's first sample.
    for (int b = 0; b < kDemoBars; ++b)
      for (int v = 0; v < 4; ++v)
        for (int d = 0; d < 3; ++d)
          phase[b][v][d] = ((b * 12 + v * 3 + d) * 0.137 + side * 0.31) -
                           static_cast<int>((b * 12 + v * 3 + d) * 0.137 + side * 0.31);
    double lp1 = 0.0, lp2 = 0.0;
    std::vector<float>& out = audio.channels[static_cast<std::size_t>(side)];
    for (std::int64_t i = 0; i < frames; ++i) {
      const int bar = static_cast<int>(i / barFrames);
      const double inBar = static_cast<double>(i - static_cast<std::int64_t>(bar) * barFrames);
      const double env = smoothstep(inBar / attack) *
                         smoothstep((static_cast<double>(barFrames) - inBar) / release);
      double sum = 0.0;
      for (int v = 0; v < 4; ++v) {
        for (int d = 0; d < 3; ++d) {
          const double detune = side == 0 ? kDetune[d] : kDetune[2 - d];
          const double inc = kChords[bar][v] * detune / sampleRate;
          double& p = phase[bar][v][d];
          sum += blepSaw(p, inc) * (v == 0 ? 1.2 : 1.0);
          p += inc;
          if (p >= 1.0) p -= 1.0;
        }
      }
      // Two gentle one-pole low-passes (about 1.6 kHz at 44.1 kHz).
      lp1 += 0.2 * (sum - lp1);
      lp2 += 0.2 * (lp1 - lp2);
      out[static_cast<std::size_t>(i)] = static_cast<float>(lp2 * env * 0.06);
    }
  }
  return audio;
}

}  // namespace render
