// Parameters and step values are nominally in 0..1, but a host may send anything. Limiting
// them where the engine reads them keeps every slew, coefficient and count in a safe range.
#pragma once

namespace gw {

// Values in 0..1 pass unchanged (a -0 too, so the arithmetic keeps its exact bits); larger
// values become 1, smaller ones and NaN become 0.
// Written as two selects that compile to a min and a mask, without branches.
inline float clampUnit(float value) {
  const float atMostOne = value < 1.0f ? value : 1.0f;
  return value >= 0.0f ? atMostOne : 0.0f;
}

}  // namespace gw
