// How a parameter's value 0..1 becomes what plays, written once for the engine, the displays
// and every format's adapter:
//   Factor   limited to 0..1, x 11 + 1, ties to even: beats per cycle, 1..12
//            (factorMultiplierFor, engine/FactorMultiplier.h)
//   Filter   five bands split at 0.2, 0.4, 0.6 and 0.8 (filterTypeFor, engine/FilterType.h),
//            stepped here from "band" (step 0) up to LP1 (step 4)
//   Pattern  x 9, truncated toward zero, limited to 0..9: the current pattern (below)
#pragma once

#include <cstdint>

#include "engine/FactorMultiplier.h"
#include "engine/FilterType.h"

namespace gw {

constexpr std::int32_t kPatternCount = 10;

// Pattern value x 9, truncated toward zero, brought into 0..9: below 0 and NaN give 0,
// 1 and above give 9.
inline std::int32_t patternIndexFromValue(float value) {
  const float scaled = value * 9.0f;
  if (!(scaled >= 0.0f)) return 0;
  if (scaled >= 9.0f) return 9;
  return static_cast<std::int32_t>(scaled);
}

// The value the Pattern parameter reads while pattern `pattern` (0..9) is current.
inline float patternValue(std::int32_t pattern) { return static_cast<float>(pattern) / 9.0f; }

// The filter types as steps, in the order of their bands.
constexpr std::int32_t kFilterTypeSteps = 5;
inline std::int32_t filterStepOf(FilterType type) {
  switch (type) {
    case FilterType::kBand: return 0;
    case FilterType::kHighPass2: return 1;
    case FilterType::kLowPass2: return 2;
    case FilterType::kHighPass1: return 3;
    case FilterType::kLowPass1: return 4;
  }
  return 0;
}
inline std::int32_t filterStepFor(float filter) { return filterStepOf(filterTypeFor(filter)); }
// The value that selects step `step` (0..4): step / 4, each well inside its band.
inline float filterStepValue(std::int32_t step) {
  return static_cast<float>(step) / (kFilterTypeSteps - 1);
}

}  // namespace gw
