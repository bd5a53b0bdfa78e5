#include "engine/OwnTangent.h"

#include <cmath>

namespace gw {
namespace {

// Taylor coefficients of tan beyond the first: tan r = r + r^3 * sum c[i] * (r^2)^i, with
// c[i] = 2^(2n) (2^(2n) - 1) |B(2n)| / (2n)! for n = i + 2. Up to n = 19 the neglected
// tail is below 2^-57 of the result for |r| <= 0.55.
constexpr double kTanSeries[] = {
    0x1.5555555555555p-2,  0x1.1111111111111p-3,  0x1.ba1ba1ba1ba1cp-5,  0x1.664f4882c10fap-6,
    0x1.226e355e6c23dp-7,  0x1.d6d3d0e157de0p-9,  0x1.7da36452b75e3p-10, 0x1.3558248036744p-11,
    0x1.f57d7734d1664p-13, 0x1.967e18afcafadp-14, 0x1.497d8eea25259p-15, 0x1.0b132d39a6050p-16,
    0x1.b0f72d3ee24e9p-18, 0x1.5ef2da474e5b7p-19, 0x1.1c77df95c1c0dp-20, 0x1.cd299de4ae6bbp-22,
    0x1.75cde6563fed9p-23, 0x1.2efe8db3aff1fp-24,
};
constexpr double kSeriesLimit = 0.55;

// The series for |r| <= kSeriesLimit. The leading r is added last and exactly, so the
// rounding errors of the sum touch only the small correction term.
double tangentSeries(double r) {
  const double z = r * r;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double z8 = z4 * z4;
  const double z16 = z8 * z8;
  // Estrin's scheme: pairs, then quads, ... shortens the dependency chain.
  const double* c = kTanSeries;
  const double p0 = c[0] + c[1] * z, p1 = c[2] + c[3] * z, p2 = c[4] + c[5] * z,
               p3 = c[6] + c[7] * z, p4 = c[8] + c[9] * z, p5 = c[10] + c[11] * z,
               p6 = c[12] + c[13] * z, p7 = c[14] + c[15] * z, p8 = c[16] + c[17] * z;
  const double q0 = p0 + p1 * z2, q1 = p2 + p3 * z2, q2 = p4 + p5 * z2, q3 = p6 + p7 * z2;
  const double o0 = q0 + q1 * z4, o1 = q2 + q3 * z4;
  const double sum = (o0 + o1 * z8) + p8 * z16;
  return r + r * z * sum;
}

// |r| up to a little over pi/4: halve the angle once when it is beyond the series' range.
double tangentReduced(double r) {
  if (std::fabs(r) <= kSeriesLimit) return tangentSeries(r);
  const double t = tangentSeries(0.5 * r);
  return (2.0 * t) / ((1.0 - t) * (1.0 + t));
}

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 split into a head with zero low bits and a tail, so k * head is exact for moderate k.
constexpr double kHalfPiHead = 0x1.921fb54400000p+0;
constexpr double kHalfPiTail = 0x1.0b4611a626331p-34;

}  // namespace

double ownTangent(double angle) {
  if (std::fabs(angle) <= kSeriesLimit) return tangentSeries(angle);
  if (!std::isfinite(angle)) return angle - angle;  // NaN
  // Reduce by a whole number of quarter turns; floor() does not depend on the rounding mode.
  const double turns = std::floor(angle * kTwoOverPi + 0.5);
  const double r = (angle - turns * kHalfPiHead) - turns * kHalfPiTail;
  const bool odd = std::fmod(turns, 2.0) != 0.0;
  const double t = tangentReduced(r);
  return odd ? -1.0 / t : t;
}

}  // namespace gw
