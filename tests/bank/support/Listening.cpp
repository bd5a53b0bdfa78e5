/*
 * Reduces a stretch of signal to a few figures. measure() walks the same excerpt on three grids:
 * short windows give an envelope for depth, dips and onsets, eighths give the off-beat balance,
 * and sixteenths give step levels and, through an FFT, spectral centroids. The envelope's 90th
 * percentile is the loud level to which the dip and onset thresholds are relative, so both follow
 * the loudness of the material.
 */
#include "tests/bank/support/Listening.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numeric>

namespace bank {
namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kWindow = 512;     // envelope resolution, 12 ms: longer than the pad's lowest period
constexpr double kFloor = 3e-5;  // about -90 dBFS: quieter counts as silence

// Smaller ratios are raised to kFloor, so silence reads about -90.5 dB instead of minus infinity.
double toDb(double ratio) { return 20.0 * std::log10(std::max(ratio, kFloor)); }

// Samples past the end count as zeros: the sum stops there but the divisor stays count. A count of
// 0 gives 0.
double rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / std::max<std::size_t>(count, 1));
}

// In-place radix-2 transform without scaling; the length must be a power of two. The first loop
// puts the elements in bit-reversed order, the second merges blocks of doubling length.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    // Adds one to j with the carry running down from the top bit: for n = 8, j goes 4, 2, 6, 1, 5,
    // 3, 7.
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j exchanges each pair once; otherwise the second visit would undo it.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Magnitude-weighted mean frequency of a Hann-windowed excerpt; -1 for silence.
double centroid(const std::vector<float>& s, std::size_t from, std::size_t n) {
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / n);
    a[i] = from + i < s.size() ? hann * s[from + i] : 0.0;
  }
  fft(a);
  double weighted = 0.0, total = 0.0;
  // Bin 0, the constant part, is left out, and the upper half only mirrors the lower for real
  // input. With n = 4096, bin 100 stands for about 1077 Hz.
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double p = std::abs(a[k]);
    weighted += p * k * kSampleRate / n;
    total += p;
  }
  // The threshold grows with n because the transform is not scaled. It also keeps a total of 0 out
  // of the division.
  return total > kFloor * n ? weighted / total : -1.0;
}

// Sorts its own copy, since the caller still needs the envelope in time order. The index is
// rounded down: for 162 values and q = 0.9, 144.9 becomes 144.
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

double meanOf(const std::vector<double>& v) {
  return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size();
}

double spreadOf(const std::vector<double>& v) {
  const double m = meanOf(v);
  double sum = 0.0;
  for (double x : v) sum += (x - m) * (x - m);
  return v.empty() ? 0.0 : std::sqrt(sum / v.size());
}

}  // namespace

// bars must be positive, as it divides, and barSamples at least 16, so that a sixteenth holds a
// sample.
Measures measure(const std::vector<float>& signal, int from, int bars, int barSamples) {
  Measures m;
  const auto start = static_cast<std::size_t>(from);
  const auto length = static_cast<std::size_t>(bars) * barSamples;
  m.levelDb = toDb(rms(signal, start, length));
  for (std::size_t i = start; i < start + length && i < signal.size(); ++i)
    m.peak = std::max(m.peak, static_cast<double>(std::fabs(signal[i])));

  std::vector<double> envelope;
  for (std::size_t at = start; at + kWindow <= start + length; at += kWindow)
    envelope.push_back(rms(signal, at, kWindow));
  const double loud = percentile(envelope, 0.9);
  const double quiet = percentile(envelope, 0.1);
  m.depthDb = toDb(loud) - toDb(quiet);

  // A dip: the envelope falls below half the loud level after having been above 0.7 of it.
  int dips = 0;
  bool high = false;
  for (double e : envelope) {
    // The gap between the two thresholds keeps a level wavering around one of them from counting
    // repeatedly. With loud at 0.2, a window above 0.14 arms the count and one below 0.1 takes it.
    if (e > 0.7 * loud)
      high = true;
    else if (high && e < 0.5 * loud) {
      ++dips;
      high = false;
    }
  }
  m.dipsPerBar = static_cast<double>(dips) / bars;

  // Eighth notes: even ones on the beat, odd ones off it.
  const int eighth = barSamples / 8;
  double on = 0.0, off = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(bars) * 8; ++i) {
    const double level = rms(signal, start + i * eighth, eighth);
    (i % 2 ? off : on) += level * level;
  }
  // Applied to both sums, this keeps the logarithm finite and makes a silent excerpt read 0 dB.
  const double floorEnergy = kFloor * kFloor * bars * 4;  // eighths at the floor level
  m.offbeatDb = 10.0 * std::log10(std::max(off, floorEnergy) / std::max(on, floorEnergy));

  const int sixteenth = barSamples / 16;
  // The largest power of two that fits: a sixteenth of 5168 samples gives 4096, centred below with
  // 536 samples left on either side.
  std::size_t fftSize = 1;
  while (fftSize * 2 <= static_cast<std::size_t>(sixteenth)) fftSize *= 2;
  std::vector<double> centroids, stepLevels, steps;
  double previous = -1.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(bars) * 16; ++i) {
    const std::size_t at = start + i * sixteenth;
    const double level = rms(signal, at, sixteenth);
    stepLevels.push_back(toDb(level));
    const double c = centroid(signal, at + (sixteenth - fftSize) / 2, fftSize);
    if (c >= 0.0) centroids.push_back(c);
    // Only neighbouring steps that both sound are compared; a silent one leaves previous at -1, so
    // the step after it adds no change.
    if (c >= 0.0 && previous >= 0.0) steps.push_back(std::fabs(c - previous));
    previous = c;
  }
  m.centroidHz = meanOf(centroids);
  m.centroidMotion = m.centroidHz > 0 ? spreadOf(centroids) / m.centroidHz : 0.0;
  m.centroidStep = m.centroidHz > 0 ? meanOf(steps) / m.centroidHz : 0.0;
  m.stepLevelMotionDb = spreadOf(stepLevels);

  // Onsets: the envelope rising through half the loud level. Those in the second half of an
  // eighth say how late the off sixteenths come.
  std::vector<double> places;
  for (std::size_t w = 1; w < envelope.size(); ++w) {
    if (envelope[w - 1] < 0.5 * loud && envelope[w] >= 0.5 * loud) {
      // Position in eighths from the start of the excerpt: with an eighth of 10336 samples, window
      // 30 lies at 15360 / 10336 = 1.486, so its place is 0.486.
      const double t = static_cast<double>(w * kWindow) / eighth;
      const double place = t - std::floor(t);
      // Onsets close to the eighth itself, slightly early or late, are left out. If none remain,
      // swing keeps its default of 0.5.
      if (place > 0.35 && place < 0.95) places.push_back(place);
    }
  }
  if (!places.empty()) m.swing = meanOf(places);
  return m;
}

double relativeDifference(const std::vector<float>& a, const std::vector<float>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double diff = 0.0, ref = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    diff += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    ref += double(a[i]) * a[i];
  }
  // With a silent first signal there is nothing to relate to: the result is 0 if the second is
  // silent too, otherwise 1.
  return ref > 0.0 ? std::sqrt(diff / ref) : (diff > 0.0 ? 1.0 : 0.0);
}

std::string describe(const Measures& m) {
  char text[256];
  std::snprintf(
      text, sizeof text,
      "level %6.1f dB  peak %4.2f  depth %5.1f dB  dips/bar %5.2f  offbeat %+5.1f dB  centroid "
      "%6.0f Hz  motion %4.2f  step %4.2f  step level sd %4.1f dB  swing %4.2f",
      m.levelDb, m.peak, m.depthDb, m.dipsPerBar, m.offbeatDb, m.centroidHz, m.centroidMotion,
      m.centroidStep, m.stepLevelMotionDb, m.swing);
  return text;
}

}  // namespace bank
