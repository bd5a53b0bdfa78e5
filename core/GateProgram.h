// One program: the eight sound parameters, ten stored patterns of which one is current,
// the live copy of the current pattern that the engine plays, and a name.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/SoundParameters.h"
#include "engine/StepPattern.h"

namespace gw {

constexpr int kNumPrograms = 30;
constexpr int kPatternsPerProgram = 10;
constexpr int kProgramNameSize = 24;  // 23 characters and the terminating zero

struct GateProgram {
  SoundParameters sound;
  // Always 0..9: every store goes through patternIndexFromValue or a checked index.
  std::atomic<std::int32_t> currentPattern{0};
  StepPattern livePattern;
  std::array<StepPattern, kPatternsPerProgram> storedPatterns;
  char name[kProgramNameSize] = "Init";

  GateProgram() {
    livePattern.resetToDefault();
    for (StepPattern& pattern : storedPatterns) pattern.resetToDefault();
  }

  std::int32_t patternIndex() const { return currentPattern.load(std::memory_order_relaxed); }
  StepPattern& currentStoredPattern() { return storedPatterns[patternIndex()]; }
  const StepPattern& currentStoredPattern() const { return storedPatterns[patternIndex()]; }
};

}  // namespace gw
