// The Factor parameter as the engine plays it: the beats that one cycle of 16 steps lasts.
#pragma once

#include <cstdint>

#include "engine/Rounding.h"
#include "engine/UnitRange.h"

namespace gw {

constexpr std::int32_t kFactorMultiplierMin = 1;
constexpr std::int32_t kFactorMultiplierMax = 12;

// Factor limited to 0..1 (NaN counts as 0), x 11 + 1, rounded to the nearest integer with
// ties to even: 1 to 12 (0.5 gives 6, 0.05 gives 2 where the mono panel's truncation shows 1).
inline std::int32_t factorMultiplierFor(float factor) {
  return roundHalfEven(clampUnit(factor) * 11.0f + 1.0f);
}

}  // namespace gw
