// Writing and reading the current program through the flat parameter space
// (model/Parameters.h).
#pragma once

#include <cstdint>

#include "effect/GateProgram.h"
#include "model/Parameters.h"

namespace gw {

// Writes `value` into the program as the map says. Answers true when the write was to the
// Pattern parameter (which the engine follows at the end of the next block).
bool writeParameter(GateProgram& program, int index, float value);
float readParameter(const GateProgram& program, int index);

// Pattern value x 9, truncated toward zero, brought into 0..9: below 0 and NaN give 0,
// 1 and above give 9.
std::int32_t patternIndexFromValue(float value);

// The host's name of a named parameter ("Attack" ... "Filter"), "" for every other index.
const char* parameterName(int index);

}  // namespace gw
