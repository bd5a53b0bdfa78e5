#include "engine/GateEngine.h"

#include <limits>

#include "engine/UnitRange.h"

namespace gw {
namespace {

// A sample rate of zero, below zero, NaN or infinite is not usable; the last usable one
// stays (44100 until the host gives one). Every finite rate above zero works: the step
// clock limits its counts by itself.
bool isUsableSampleRate(float rate) {
  return rate > 0.0f && rate <= std::numeric_limits<float>::max();
}

float slewStepFor(float slowness) { return (1.01f - clampUnit(slowness)) * 0.004f; }

}  // namespace

GateEngine::GateEngine() { resetFilterState(); }

void GateEngine::resetFilterState() { filter_.resetState(); }

void GateEngine::processBlock(const SoundParameters& sound, const StepPattern& live,
                              HostTimeSource& time, float sampleRate, const float* input,
                              float* output0, float* output1, std::int32_t sampleFrames,
                              bool replacing) {
  transport_.update(capabilities_, time);
  if (isUsableSampleRate(sampleRate)) sampleRate_ = sampleRate;

  // Factor outside 0..1 (or NaN, counted as 0) is limited, so the multiplier stays 1..12.
  clock_.beginBlock(clampUnit(sound.factor.load()), transport_.tempoBpm(), sampleRate_);
  std::int32_t position = clock_.cyclePosition();
  transport_.realign(clock_.cycleSamples(), position);
  clock_.setCyclePosition(position);

  // Release and Smooth are limited to 0..1 (NaN counts as 0), so both steps stay > 0.
  const float releaseStep = slewStepFor(sound.release.load());
  const float smoothStep = slewStepFor(sound.smooth.load());

  // A block without samples, or without the buffers to hold them, only keeps time.
  if (sampleFrames <= 0 || input == nullptr || output0 == nullptr) return;
  if (recomputeAlways_) {
    runSamples<true>(sound, live, input, output0, output1, sampleFrames, replacing, releaseStep,
                     smoothStep);
  } else {
    runSamples<false>(sound, live, input, output0, output1, sampleFrames, replacing,
                      releaseStep, smoothStep);
  }
}

// Parameters and step values are read for every sample (other threads may change them) and
// limited to 0..1, NaN counting as 0; the Filter parameter needs no limit, as its type
// thresholds take any value (NaN plays "band").
template <bool kRecomputeAlways>
void GateEngine::runSamples(const SoundParameters& sound, const StepPattern& live,
                            const float* input, float* output0, float* output1,
                            std::int32_t sampleFrames, bool replacing, float releaseStep,
                            float smoothStep) {
  // Work on local copies so the state stays in registers; written back after the loop.
  StepClock clock = clock_;
  StepFilter filter = filter_;
  GateStage gate = gate_;

  for (std::int32_t i = 0; i < sampleFrames; ++i) {
    const float x = input[i];  // read before output0[i] is written: buffers may alias

    const int step = clock.advance(clampUnit(sound.shuffle.load()));
    currentStep_.store(step, std::memory_order_relaxed);
    const float gateTarget = clampUnit(live.step(0, step));
    const float cutoffTarget = clampUnit(live.step(1, step)) * clampUnit(sound.cutoff.load());
    const float rezTarget =
        clampUnit(live.step(2, step)) * clampUnit(sound.rez.load()) * 0.92f + 0.08f;

    const float filtered = filter.process<kRecomputeAlways>(x, cutoffTarget, rezTarget,
                                                            sound.filter.load(), smoothStep);
    const float wet = gate.wet(filtered, gateTarget, releaseStep);
    const float mixed = GateStage::mix(x, wet, clampUnit(sound.attack.load()));

    if (replacing) {
      output0[i] = mixed;
      if (output1 != nullptr) output1[i] = 0.0f;
    } else {
      output0[i] += mixed;
    }
  }

  clock_ = clock;
  filter_ = filter;
  gate_ = gate;
}

}  // namespace gw
