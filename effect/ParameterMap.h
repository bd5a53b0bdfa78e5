// The flat space of 559 parameters through which the host reaches the current program:
//   0..6   Attack, Release, Smooth, Factor, Shuffle, Cutoff, Rez
//   7      Pattern (value x 9 selects the current pattern)
//   8      Filter
//   9..21  nothing stored (the editor's action buttons use these tags)
//   22..31 pattern buttons: exactly 1.0 makes pattern index - 22 current
//   32..79 the current pattern's 48 steps (stored pattern and live copy)
//   80..558 every stored pattern directly; the very last stored value has no index of
//          its own and is reached only through the edit view.
#pragma once

#include <cstdint>

#include "effect/GateProgram.h"

namespace gw {

constexpr int kNumParameters = 559;
constexpr int kParamPattern = 7;
constexpr int kParamFilter = 8;
constexpr int kFirstPatternButton = 22;
constexpr int kFirstEditViewStep = 32;
constexpr int kFirstDirectStep = 80;
constexpr int kFirstIndexNotForEditor = 80;

// Writes `value` into the program as the map says. Answers true when the write was to the
// Pattern parameter (which the engine follows at the end of the next block).
bool writeParameter(GateProgram& program, int index, float value);
float readParameter(const GateProgram& program, int index);

// Pattern value x 9, truncated toward zero, brought into 0..9: below 0 and NaN give 0,
// 1 and above give 9.
std::int32_t patternIndexFromValue(float value);

// "Attack" ... "Filter" for 0..8, "" for every other index.
const char* parameterName(int index);

}  // namespace gw
