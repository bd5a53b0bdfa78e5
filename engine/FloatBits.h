// Tests on single-precision floats that give the same answer whatever the compiler flags
// and the processor's modes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace gw {

inline std::uint32_t floatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr std::uint32_t kFloatExponentMask = 0x7f800000u;

// Zeros of either sign and subnormal numbers become +0; everything else, infinities and NaN
// included, passes unchanged. Keeps decaying filter tails out of the slow subnormal range.
inline float flushDenormal(float value) {
  return (floatBits(value) & kFloatExponentMask) == 0 ? 0.0f : value;
}

// False for infinities and NaN.
inline bool isFinite(float value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

// Both checks evaluated, with no branch between them: the sample loop tests two values at once.
inline bool bothFinite(float a, float b) {
  return (static_cast<int>(isFinite(a)) & static_cast<int>(isFinite(b))) != 0;
}

}  // namespace gw
