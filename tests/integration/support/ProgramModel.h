// The parameter values a program is expected to hold, and the values it does hold, read
// through the plug-in's getParameter.
#pragma once

#include <string>
#include <vector>

#include "host/Host.h"

namespace gwit {

constexpr int kNumParameters = 559;
constexpr int kNumPrograms = 30;

// getParameter (index) of a program with its construction defaults.
float defaultParameter(int index);

// getParameter (index) of a program loaded from a bank record with `values` (at least 559),
// whose current pattern after loading is `pattern`. The record's values are applied in index
// order, so the current stored pattern ends with the direct values 80..558; its last step has
// no direct index and keeps the edit-view value 79 when pattern 9 is current.
float loadedParameter(const std::vector<float>& values, int pattern, int index);

// All 559 values of `program`, read after selecting it.
std::vector<float> readProgram(host::Plugin& plugin, int program);

// The name the host is shown for `program`, read after selecting it.
std::string programName(host::Plugin& plugin, int program);

// Parameter indices where `actual` and `expected` differ, as text for a failure message;
// empty when they agree bit for bit (NaN included).
std::string differences(const std::vector<float>& actual, const std::vector<float>& expected);

}  // namespace gwit
