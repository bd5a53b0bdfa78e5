// The host's display text of a parameter value: eight characters, cut from the exact
// decimal value of the float rather than rounded (0.7f, stored as 0.69999998..., shows
// 0.699999). Values too large for that form use an exponent; the text never exceeds the
// eight characters and terminating zero that a host's buffer promises.
#pragma once

#include <cstdint>

namespace gw {

constexpr int kDisplayTextSize = 9;

void formatParameterDisplay(float value, char (&text)[kDisplayTextSize]);

// The display text of an edition that shows the value texts: parameter `index`'s text
// (model/ParameterFacts.h: "25:75", "x 6", "50%", "HP2" ...), or the decimal text above where
// it has none (the actions 9..31, a NaN value) or where it would not fit eight characters
// (values far outside 0..1).
void formatValueTextDisplay(std::int32_t index, float value, char (&text)[kDisplayTextSize]);

}  // namespace gw
