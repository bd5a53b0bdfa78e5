// Listening by numbers: simple measures of a rendered program that say whether it gates,
// where its loud moments fall in the bar, and how its tone moves.
#pragma once

#include <string>
#include <vector>

namespace bank {

struct Measures {
  double levelDb = 0;            // RMS of the whole excerpt, dB full scale
  double peak = 0;               // largest magnitude of a sample
  double depthDb = 0;            // loud (90th percentile) over quiet (10th) envelope, dB
  double dipsPerBar = 0;         // level dips below half the loud level, per bar
  double offbeatDb = 0;          // level on the off-beat eighths over the level on the beats, dB
  double centroidHz = 0;         // mean spectral centroid of the 1/16 steps
  double centroidMotion = 0;     // spread of the step centroids: std. deviation / mean
  double centroidStep = 0;       // mean change of the centroid from one 1/16 to the next / mean
  double stepLevelMotionDb = 0;  // std. deviation of the 1/16 step levels, dB
  double swing = 0.5;            // mean place of onsets in the second half of each eighth,
                                 // as a fraction of the eighth (0.5 straight, 0.67 triplet)
};

// Measures `signal` from `from` (a sample index on the bar grid) over `bars` bars of
// `barSamples` samples.
Measures measure(const std::vector<float>& signal, int from, int bars, int barSamples);

// Root-mean-square difference of two signals over their common length, relative to the RMS
// of the first (0 when they agree).
double relativeDifference(const std::vector<float>& a, const std::vector<float>& b);

std::string describe(const Measures& m);

}  // namespace bank
