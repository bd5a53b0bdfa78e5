/*
 * Maps the flat parameter index to a place in a program by testing one index range after another:
 * sound parameters, Pattern, pattern buttons, edit view steps, direct steps. Writing and reading
 * share soundMember, so both agree on where a sound value lives. Writes outside the ranges are
 * dropped.
 */
#include "core/ParameterMap.h"

namespace gw {
namespace {

// The member of a sound parameter, or null; const or not, as `Sound` is.
template <class Sound>
auto soundMember(Sound& sound, int index) -> decltype(&sound.attack) {
  // A null answer means "not a sound parameter" and sends the caller on to the other ranges.
  switch (index) {
    case kParamAttack: return &sound.attack;
    case kParamRelease: return &sound.release;
    case kParamSmooth: return &sound.smooth;
    case kParamFactor: return &sound.factor;
    case kParamShuffle: return &sound.shuffle;
    case kParamCutoff: return &sound.cutoff;
    case kParamRez: return &sound.rez;
    case kParamFilter: return &sound.filter;
    default: return nullptr;
  }
}

}  // namespace

bool writeParameter(GateProgram& program, int index, float value) {
  if (AtomicFloat* member = soundMember(program.sound, index)) {
    member->store(value);
  } else if (index == kParamPattern) {
    // Only the index changes here; the true answer leads the core to refresh the live pattern at
    // the end of a piece.
    program.currentPattern.store(patternIndexFromValue(value), std::memory_order_relaxed);
    return true;
  } else if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    // Only exactly 1 selects: parameter 24 at 1.0 makes pattern 2 current, while 0 or 0.5 does
    // nothing.
    if (value == 1.0f)
      program.currentPattern.store(index - kFirstPatternButton, std::memory_order_relaxed);
  } else if (index >= kFirstEditViewStep && index < kFirstDirectStep) {
    const int k = index - kFirstEditViewStep;
    // Written twice so that the edit is both kept in the program and played without a refresh.
    program.currentStoredPattern().set(k, value);
    program.livePattern.set(k, value);
  } else if (index >= kFirstDirectStep && index < kNumParameters) {
    const int k = index - kFirstDirectStep;
    // The quotient picks the pattern and the remainder its step: k = kStepsPerPattern + 3 is step
    // 3 of pattern 1. The live pattern is not touched, even when that pattern is current.
    program.storedPatterns[k / kStepsPerPattern].set(k % kStepsPerPattern, value);
  }
  return false;
}

float readParameter(const GateProgram& program, int index) {
  if (const AtomicFloat* member = soundMember(program.sound, index)) return member->load();
  if (index == kParamPattern) return patternValue(program.patternIndex());
  if (index >= kFirstEditViewStep && index < kFirstDirectStep)
    return program.currentStoredPattern().get(index - kFirstEditViewStep);
  if (index >= kFirstDirectStep && index < kNumParameters) {
    const int k = index - kFirstDirectStep;
    return program.storedPatterns[k / kStepsPerPattern].get(k % kStepsPerPattern);
  }
  return 0.0f;  // 9..31 store nothing; indices outside 0..558 read 0
}

const char* parameterName(int index) {
  return (index >= 0 && index < kNamedParameterCount) ? kParameters[index].hostName : "";
}

}  // namespace gw
