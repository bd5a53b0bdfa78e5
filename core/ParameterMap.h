// Writing and reading the current program through the flat parameter space
// (model/Parameters.h).
#pragma once

#include <cstdint>

#include "core/GateProgram.h"
#include "model/Parameters.h"
#include "model/ValueMappings.h"

namespace gw {

// Writes `value` into the program as the map says. Answers true when the write was to the
// Pattern parameter (which the engine follows at the end of the next block).
bool writeParameter(GateProgram& program, int index, float value);
float readParameter(const GateProgram& program, int index);

// The host's name of a named parameter ("Attack" ... "Filter"), "" for every other index.
const char* parameterName(int index);

}  // namespace gw
