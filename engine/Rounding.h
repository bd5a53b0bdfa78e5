// Rounding to the nearest integer with ties to even, written out so that it does not depend
// on the processor's rounding mode (a host may leave it changed).
#pragma once

#include <cstdint>

namespace gw {

// `value` must lie strictly between -2^31 and 2^31; callers limit it first.
inline std::int32_t roundHalfEven(float value) {
  const std::int32_t whole = static_cast<std::int32_t>(value);  // truncates toward zero
  const float fraction = value - static_cast<float>(whole);     // exact
  if (fraction > 0.5f) return whole + 1;
  if (fraction < -0.5f) return whole - 1;
  if (fraction == 0.5f) return whole + (whole & 1);
  if (fraction == -0.5f) return whole - (whole & 1);
  return whole;
}

}  // namespace gw
