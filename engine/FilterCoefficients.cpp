#include "engine/FilterCoefficients.h"

#include "engine/FloatBits.h"
#include "engine/OwnTangent.h"

namespace gw {

// Every operation is a single-precision one in the written order (the build forbids fused
// multiply-adds); only the tangent is taken in double.
TwoPoleCoefficients makeTwoPoleCoefficients(float cutoffLevel, float rezLevel) {
  const float fc = 0.32f * cutoffLevel + 0.015f;  // fraction of half the sample rate
  const float damping = 0.99f * (1.0f - rezLevel);
  const float angle = fc * 1.5707964f;
  const float tangent = static_cast<float>(ownTangent(static_cast<double>(angle)));
  const float w = 1.0f / tangent;
  const float wSquared = w * w;

  TwoPoleCoefficients c;
  c.a0 = 1.0f / ((w * damping + wSquared) + 1.0f);
  const float a1 = 2.0f * c.a0;  // a2 = a0
  c.b1 = a1 * (1.0f - wSquared);
  c.b2 = flushDenormal(c.a0 * (1.0f - w * damping + wSquared));
  // The bend lowers the gain at DC to 1 - 0.2 a0; b1 keeps the unbent value.
  c.a1 = flushDenormal(a1 - 0.2f * (a1 * a1));
  return c;
}

LadderCoefficients makeLadderCoefficients(float cutoffLevel, float rezLevel) {
  const float f = 0.5f * cutoffLevel + 0.01f;
  const float q = 1.0f - f;
  LadderCoefficients c;
  c.p = f * (0.7f * q + 1.0f);
  c.k = flushDenormal(2.0f * c.p - 1.0f);
  const float t = 5.6f * (q * q) + (1.0f - q);
  c.r = flushDenormal((0.5f * t * q + 1.0f) * rezLevel);
  return c;
}

}  // namespace gw
