// The host's display text of a parameter value: eight characters, cut from the exact
// decimal value of the float rather than rounded (0.7f, stored as 0.69999998..., shows
// 0.699999). Values too large for that form use an exponent; the text never exceeds the
// eight characters and terminating zero that a host's buffer promises.
#pragma once

namespace gw {

constexpr int kDisplayTextSize = 9;

void formatParameterDisplay(float value, char (&text)[kDisplayTextSize]);

}  // namespace gw
