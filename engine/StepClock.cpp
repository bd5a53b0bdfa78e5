#include "engine/StepClock.h"

#include "engine/FactorMultiplier.h"
#include "engine/Rounding.h"

namespace gw {
namespace {

// A beat lasts at most 2^26 samples (25 minutes at 44.1 kHz, still 87 s at 768 kHz), so a
// cycle of up to 12 beats stays below 2^30 and no count overflows, whatever the tempo.
constexpr float kMaxBeatSamples = 67108864.0f;
constexpr std::int32_t kMaxWrapSpan = 1 << 30;

std::int32_t swingGroupFor(std::int32_t factorMultiplier) {
  switch (factorMultiplier) {
    case 1: return 8;
    case 2:
    case 3: return 4;
    case 4:
    case 5: return 2;
    default: return 1;
  }
}

}  // namespace

void StepClock::makeBlockValues(float factor, float tempoBpm, float sampleRate) {
  blockValuesSet_ = true;
  blockFactor_ = factor;
  tempoBpm_ = tempoBpm;
  sampleRate_ = sampleRate;
  factorMultiplier_ = factorMultiplierFor(factor);

  float beat = 60.0f / tempoBpm * sampleRate;
  if (!(beat <= kMaxBeatSamples)) beat = kMaxBeatSamples;
  beatSamples_ = roundHalfEven(beat);
  // A tempo too fast for the sample rate gives beats shorter than a sample: steps then last
  // one sample (a cycle of at least 16).
  if (beatSamples_ < 1) beatSamples_ = 1;
  cycleSamples_ = beatSamples_ * factorMultiplier_;
  if (cycleSamples_ < kSteps) cycleSamples_ = kSteps;
  stepSamples_ = cycleSamples_ >> 4;
  swingGroup_ = swingGroupFor(factorMultiplier_);

  const std::int32_t period = kSteps * stepSamples_;  // at most cycleSamples_ < 2^30
  wrapSpan_ = (kMaxWrapSpan / period) * period;
  reloadDelay_ = swingDelayFor(reloadShuffle_);  // tempo and rate may have changed
  updateQuotient();
}

StepQuotient stepQuotientAt(std::int32_t position, std::int32_t stepSamples,
                            std::int32_t wrapSpan) {
  if (position >= kClockWrapAt) position -= wrapSpan;
  const std::int32_t quotient = position / stepSamples;
  const std::int32_t remainder = position % stepSamples;  // takes the position's sign
  // Truncating division: the quotient next changes at the next multiple of the step above
  // a positive position, and one sample past the multiple at or below a negative one.
  // The position is now below kClockWrapAt and `until` at most one step (< 2^26), so the clock
  // comes back here, and wraps if needed, well before the 32-bit limit.
  const std::int32_t until = position >= 0 ? stepSamples - remainder : 1 - remainder;
  return {position, quotient, until};
}

}  // namespace gw
