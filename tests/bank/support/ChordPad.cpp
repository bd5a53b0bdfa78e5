/*
 * Adds up eight sawtooth voices, four notes at two detunings each, one harmonic at a time in
 * double precision, then scales the sum to a fixed peak and narrows it to float.
 */
#include "tests/bank/support/ChordPad.h"

#include <cmath>

namespace bank {

std::vector<float> sustainedChordPad(int frames, double sampleRate) {
  constexpr double kPi = 3.14159265358979323846;
  const double notes[] = {110.0, 130.8128, 164.8138, 195.9977};  // A2 C3 E3 G3
  const double detune[] = {0.9985, 1.0015};
  std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
  int voice = 0;
  for (double note : notes) {
    for (double d : detune) {
      const double f0 = note * d;
      // Harmonics stop at 10 kHz: the lowest voice has f0 = 110 * 0.9985 = 109.835, so it gets 91.
      const int harmonics = static_cast<int>(10000.0 / f0);
      // Each harmonic is a phasor turned by a fixed rotation per sample: cheap and exact
      // enough for test material.
      for (int h = 1; h <= harmonics; ++h) {
        const double w = 2.0 * kPi * f0 * h / sampleRate;
        const double cw = std::cos(w), sw = std::sin(w);
        double re = std::cos(0.7 * voice * h), im = std::sin(0.7 * voice * h);
        const double amp = 1.0 / h;
        for (int i = 0; i < frames; ++i) {
          mix[static_cast<std::size_t>(i)] += amp * im;
          // The new real part waits in r because the next line still needs the old re.
          const double r = re * cw - im * sw;
          im = re * sw + im * cw;
          re = r;
        }
      }
      ++voice;
    }
  }
  double peak = 0.0;
  for (double v : mix) peak = std::fmax(peak, std::fabs(v));
  // An all-zero or empty mix gets gain 0 instead of a division by zero.
  const double gain = peak > 0.0 ? 0.35 / peak : 0.0;
  std::vector<float> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * gain);
  return out;
}

}  // namespace bank
