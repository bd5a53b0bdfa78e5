/*
 * Maps flat parameter indices onto the fields of a program, for writing and for reading. Sound
 * values go through one shared lookup, and the remaining ranges are tested in rising order, so
 * each branch can subtract its own first index.
 */
#include "effect/ParameterMap.h"

namespace gw {
namespace {

// The member of parameters 0..6 and 8, or null; const or not, as `Sound` is.
template <class Sound>
auto soundMember(Sound& sound, int index) -> decltype(&sound.attack) {
  switch (index) {
    case 0: return &sound.attack;
    case 1: return &sound.release;
    case 2: return &sound.smooth;
    case 3: return &sound.factor;
    case 4: return &sound.shuffle;
    case 5: return &sound.cutoff;
    case 6: return &sound.rez;
    case kParamFilter: return &sound.filter;
    default: return nullptr;
  }
}

}  // namespace

std::int32_t patternIndexFromValue(float value) {
  // Truncation means 0.5 scales to 4.5 and selects pattern 4. The negated test also catches NaN,
  // and the upper test keeps infinity away from the integer cast, where it would be undefined.
  const float scaled = value * 9.0f;
  if (!(scaled >= 0.0f)) return 0;
  if (scaled >= 9.0f) return 9;
  return static_cast<std::int32_t>(scaled);
}

// Indices that match no branch write nothing and answer false.
bool writeParameter(GateProgram& program, int index, float value) {
  if (AtomicFloat* member = soundMember(program.sound, index)) {
    member->store(value);
  } else if (index == kParamPattern) {
    program.currentPattern.store(patternIndexFromValue(value), std::memory_order_relaxed);
    return true;
  } else if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    // Only exactly 1 selects; switching a button off changes nothing, so some pattern is always
    // current.
    if (value == 1.0f)
      program.currentPattern.store(index - kFirstPatternButton, std::memory_order_relaxed);
  } else if (index >= kFirstEditViewStep && index < kFirstDirectStep) {
    const int k = index - kFirstEditViewStep;
    // Both copies are written, so the edit is kept and also heard without a refresh.
    program.currentStoredPattern().set(k, value);
    program.livePattern.set(k, value);
  } else if (index >= kFirstDirectStep && index < kNumParameters) {
    const int k = index - kFirstDirectStep;
    // The quotient picks the pattern and the remainder the step. The live pattern is not touched,
    // even when this pattern is the current one.
    program.storedPatterns[k / kStepsPerPattern].set(k % kStepsPerPattern, value);
  }
  return false;
}

float readParameter(const GateProgram& program, int index) {
  if (const AtomicFloat* member = soundMember(program.sound, index)) return member->load();
  // Undoes patternIndexFromValue: index 7 reads as 7/9, which selects 7 again when written back.
  if (index == kParamPattern) return static_cast<float>(program.patternIndex()) / 9.0f;
  if (index >= kFirstEditViewStep && index < kFirstDirectStep)
    return program.currentStoredPattern().get(index - kFirstEditViewStep);
  if (index >= kFirstDirectStep && index < kNumParameters) {
    const int k = index - kFirstDirectStep;
    return program.storedPatterns[k / kStepsPerPattern].get(k % kStepsPerPattern);
  }
  return 0.0f;  // 9..31 store nothing; indices outside 0..558 read 0
}

const char* parameterName(int index) {
  static const char* const names[] = {"Attack", "Release", "Smooth",  "Factor", "Shuffle",
                                      "Cutoff", "Rez",     "Pattern", "Filter"};
  return (index >= 0 && index < 9) ? names[index] : "";
}

}  // namespace gw
