#include "engine/FilterCoefficients.h"

#include <emmintrin.h>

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

namespace {

// flushDenormal in every lane, without a branch.
__m128 flushDenormalLanes(__m128 value) {
  const __m128i exponent =
      _mm_and_si128(_mm_castps_si128(value), _mm_set1_epi32(static_cast<int>(kFloatExponentMask)));
  const __m128 flushed = _mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
  return _mm_andnot_ps(flushed, value);
}

float laneOf(__m128 v, int lane) {
  return _mm_cvtss_f32(lane == 0 ? v : _mm_shuffle_ps(v, v, 0x55));
}

}  // namespace

void makeTwoPoleCoefficientPair(float cutoff0, float rez0, float cutoff1, float rez1,
                                TwoPoleCoefficients& first, TwoPoleCoefficients& second) {
  // Lanes 0 and 1 hold the two sets; lanes 2 and 3 repeat them, so that no lane works on
  // values that could be slow (subnormal) or unusual.
  const __m128 cutoff = _mm_setr_ps(cutoff0, cutoff1, cutoff0, cutoff1);
  const __m128 rez = _mm_setr_ps(rez0, rez1, rez0, rez1);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 fc = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.32f), cutoff), _mm_set1_ps(0.015f));
  const __m128 damping = _mm_mul_ps(_mm_set1_ps(0.99f), _mm_sub_ps(one, rez));
  const __m128 angle = _mm_mul_ps(fc, _mm_set1_ps(1.5707964f));
  const __m128 tangents = _mm_cvtpd_ps(ownTangentPair(_mm_cvtps_pd(angle)));
  const __m128 tangent = _mm_movelh_ps(tangents, tangents);
  const __m128 w = _mm_div_ps(one, tangent);
  const __m128 wSquared = _mm_mul_ps(w, w);
  const __m128 wDamping = _mm_mul_ps(w, damping);

  const __m128 a0 = _mm_div_ps(one, _mm_add_ps(_mm_add_ps(wDamping, wSquared), one));
  const __m128 a1 = _mm_mul_ps(_mm_set1_ps(2.0f), a0);
  const __m128 b1 = _mm_mul_ps(a1, _mm_sub_ps(one, wSquared));
  const __m128 b2 =
      flushDenormalLanes(_mm_mul_ps(a0, _mm_add_ps(_mm_sub_ps(one, wDamping), wSquared)));
  const __m128 bent =
      flushDenormalLanes(_mm_sub_ps(a1, _mm_mul_ps(_mm_set1_ps(0.2f), _mm_mul_ps(a1, a1))));
  first = {laneOf(a0, 0), laneOf(bent, 0), laneOf(b1, 0), laneOf(b2, 0)};
  second = {laneOf(a0, 1), laneOf(bent, 1), laneOf(b1, 1), laneOf(b2, 1)};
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
