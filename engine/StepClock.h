// The step clock: turns tempo, sample rate and Factor into a cycle of 16 steps, walks
// through it one sample at a time and applies the Shuffle rule to the step it hands out.
#pragma once

#include <cstdint>

#include "engine/Rounding.h"

namespace gw {

// Free-running positions are wrapped by a whole number of 16-step periods once they reach
// this value, long before the 32-bit limit; the played steps do not change.
constexpr std::int32_t kClockWrapAt = (1 << 30) + (1 << 29);

// A clock position together with its quotient by the step length and the number of
// samples for which that quotient stays the same.
struct StepQuotient {
  std::int32_t position;
  std::int32_t quotient;
  std::int32_t samplesToNext;
};

// Computes the quotient by truncating division; first wraps a free-running position that
// has come near the 32-bit limit by `wrapSpan`, a whole number of 16-step periods.
StepQuotient stepQuotientAt(std::int32_t position, std::int32_t stepSamples, std::int32_t wrapSpan);

class StepClock {
 public:
  static constexpr int kSteps = 16;

  // The values of one block. `factor` in 0..1; `tempoBpm` and `sampleRate` finite and
  // above zero (the caller guards them). Keeps the position and the Shuffle countdown.
  // Hosts that split blocks at parameter changes begin many short blocks with the same
  // values: the block values made from them last time still hold (the countdown's reload
  // too, as it changes only with them or with Shuffle, which keeps it up to date). The
  // quotient, kept by advance, is still that of the position; only a position due for its
  // wrap needs it made again. Inline, for that repeated case.
  void beginBlock(float factor, float tempoBpm, float sampleRate) {
    if (blockValuesSet_ && factor == blockFactor_ && tempoBpm == tempoBpm_ &&
        sampleRate == sampleRate_) {
      if (position_ >= kClockWrapAt) updateQuotient();
      return;
    }
    makeBlockValues(factor, tempoBpm, sampleRate);
  }

  // Moves the clock to a new position (the transport's re-alignment).
  void setCyclePosition(std::int32_t position) {
    position_ = position;
    updateQuotient();
  }

  // One sample: the step to play, 0..15, after the Shuffle rule; `shuffle` in 0..1.
  int advance(float shuffle) {
    const std::int32_t q = quotient_;  // position_ / stepSamples_, truncating
    ++position_;
    if (--samplesToNextQuotient_ == 0) updateQuotient();
    int step = q & (kSteps - 1);
    const int groupIndex = step & (swingGroup_ - 1);         // step modulo the power-of-two group
    if (shuffle != 0.0f && 2 * groupIndex >= swingGroup_) {  // second half of the group
      if (swingDelay_ != 0) {
        --step;
        --swingDelay_;
      }
    } else if (shuffle == 0.0f) {
      swingDelay_ = 0;  // what the reload gives for Shuffle 0, without computing it
    } else {
      if (shuffle != reloadShuffle_) {  // computed again only when Shuffle changes
        reloadShuffle_ = shuffle;
        reloadDelay_ = swingDelayFor(shuffle);
      }
      swingDelay_ = reloadDelay_;
    }
    return step;
  }

  std::int32_t factorMultiplier() const { return factorMultiplier_; }
  std::int32_t beatSamples() const { return beatSamples_; }
  std::int32_t cycleSamples() const { return cycleSamples_; }
  std::int32_t stepSamples() const { return stepSamples_; }
  std::int32_t swingGroup() const { return swingGroup_; }
  std::int32_t cyclePosition() const { return position_; }
  std::int32_t swingDelay() const { return swingDelay_; }

 private:
  // Shuffle x sample rate x tempo x 0.0005 in single precision, rounded ties to even.
  std::int32_t swingDelayFor(float shuffle) const {
    float delay = shuffle * sampleRate_ * tempoBpm_ * 0.0005f;
    if (!(delay <= kMaxSwingDelay)) delay = kMaxSwingDelay;
    return roundHalfEven(delay);
  }

  // Recomputes position_ / stepSamples_ and how many samples that quotient lasts, so the
  // per-sample work needs no division. Passes values, not `this`, so that a copy of the
  // clock in a sample loop can live in registers.
  void updateQuotient() {
    const StepQuotient q = stepQuotientAt(position_, stepSamples_, wrapSpan_);
    position_ = q.position;
    quotient_ = q.quotient;
    samplesToNextQuotient_ = q.samplesToNext;
  }

  void makeBlockValues(float factor, float tempoBpm, float sampleRate);

  // A countdown long enough to outlast any block needs no more than 2^30.
  static constexpr float kMaxSwingDelay = 1073741824.0f;

  // Block values.
  std::int32_t factorMultiplier_ = 1;
  std::int32_t beatSamples_ = 1;
  std::int32_t cycleSamples_ = kSteps;
  std::int32_t stepSamples_ = 1;
  std::int32_t swingGroup_ = 8;
  std::int32_t wrapSpan_ = kSteps;  // a whole number of 16-step periods
  float sampleRate_ = 44100.0f;
  float tempoBpm_ = 126.0f;
  float blockFactor_ = 0.0f;     // the Factor they were made from
  bool blockValuesSet_ = false;  // false until the first beginBlock made the values above

  // The countdown's reload value for the block's tempo and rate and the last Shuffle.
  float reloadShuffle_ = 0.0f;
  std::int32_t reloadDelay_ = 0;

  // Persistent state.
  std::int32_t position_ = 0;
  std::int32_t swingDelay_ = 0;

  // Derived from position_ and stepSamples_.
  std::int32_t quotient_ = 0;
  std::int32_t samplesToNextQuotient_ = 1;
};

}  // namespace gw
