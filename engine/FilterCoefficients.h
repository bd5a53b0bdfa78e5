// The coefficients of the two filter families. They depend only on the cutoff and resonance
// amounts in use, so the filter computes them again only when one of those has changed.
#pragma once

namespace gw {

// Two-pole section: y = a1 x[n-1] + a2 x[n-2] + a0 x - b1 y[n-1] - b2 y[n-2], where a2
// always equals a0 and is not stored (one register less in the sample loop).
struct TwoPoleCoefficients {
  float a0 = 0.0f;  // also a2
  float a1 = 0.0f;  // already bent by -0.2 a1^2
  float b1 = 0.0f;  // from the unbent a1
  float b2 = 0.0f;
};

// Four-pole ladder: stage gain p, stage feedback k, overall feedback r.
struct LadderCoefficients {
  float p = 0.0f;
  float k = 0.0f;
  float r = 0.0f;
};

// `cutoffLevel` and `rezLevel` in 0..1.
TwoPoleCoefficients makeTwoPoleCoefficients(float cutoffLevel, float rezLevel);
LadderCoefficients makeLadderCoefficients(float cutoffLevel, float rezLevel);

}  // namespace gw
