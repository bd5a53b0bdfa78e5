#include "engine/GateEngine.h"

#include <algorithm>
#include <limits>

#include "engine/FloatBits.h"
#include "engine/UnitRange.h"

namespace gw {
namespace {

// A sample rate of zero, below zero, NaN or infinite is not usable; the last usable one
// stays (44100 until the host gives one). Every finite rate above zero works: the step
// clock limits its counts by itself.
bool isUsableSampleRate(double rate) {
  return rate > 0.0 && rate <= static_cast<double>(std::numeric_limits<float>::max());
}

float slewStepFor(float slowness) { return (1.01f - clampUnit(slowness)) * 0.004f; }

}  // namespace

GateEngine::GateEngine(int channels)
    : channels_(channels < 1 ? 1 : (channels > kMaxChannels ? kMaxChannels : channels)) {
  resetFilterState();
}

void GateEngine::resetFilterState() { filter_.resetState(); }

void GateEngine::processBlock(const SoundParameters& sound, const StepPattern& live,
                              const TimeRecord& time, const BlockBuffers& buffers,
                              std::int32_t sampleFrames, bool replacing) {
  transport_.update(time);
  if (isUsableSampleRate(time.sampleRate)) sampleRate_ = static_cast<float>(time.sampleRate);

  // Factor outside 0..1 (or NaN, counted as 0) is limited, so the multiplier stays 1..12.
  clock_.beginBlock(clampUnit(sound.factor.load()), transport_.tempoBpm(), sampleRate_);
  std::int32_t position = clock_.cyclePosition();
  transport_.realign(clock_.cycleSamples(), position);
  // beginBlock has just made the step quotient for the clock's own position; a division
  // per piece is saved when the transport keeps it.
  if (position != clock_.cyclePosition()) clock_.setCyclePosition(position);

  // Release and Smooth are limited to 0..1 (NaN counts as 0), so both steps stay > 0.
  const float releaseStep = slewStepFor(sound.release.load());
  const float smoothStep = slewStepFor(sound.smooth.load());

  // A block without samples, or without the buffers of its first channel, only keeps time.
  if (sampleFrames <= 0 || buffers.inputs[0] == nullptr || buffers.outputs[0] == nullptr) return;
  const bool twoChannels =
      channels_ == 2 && buffers.inputs[1] != nullptr && buffers.outputs[1] != nullptr;
  const BlockContext block{sound, live, buffers, sampleFrames, replacing, releaseStep, smoothStep};
  if (twoChannels) {
    if (recomputeAlways_) {
      runSamples<true, 2>(block);
    } else {
      runSamples<false, 2>(block);
    }
    return;
  }
  if (recomputeAlways_) {
    runSamples<true, 1>(block);
  } else {
    runSamples<false, 1>(block);
  }
  // A second output that no channel writes is silent in the replacing call. Written after
  // the loop, which has read every input sample by then, so it also works when it shares a
  // buffer with them.
  float* const output1 = buffers.outputs[1];
  if (replacing && output1 != nullptr) std::fill(output1, output1 + sampleFrames, 0.0f);
}

// The sample loop is specialised for each filter type, so that its body has no branch on
// the type; it leaves a type's loop when the Filter parameter selects another one.
template <bool kRecomputeAlways, int kChannels>
void GateEngine::runSamples(const BlockContext& block) {
  FilterType type = filterTypeFor(block.sound.filter.load());
  std::int32_t next = 0;
  while (next < block.sampleFrames) {
    filter_.selectFamily(type);  // a change of family clears the memories
    switch (type) {
      case FilterType::kLowPass1:
        next = runSpan<FilterType::kLowPass1, kRecomputeAlways, kChannels>(block, next, type);
        break;
      case FilterType::kHighPass1:
        next = runSpan<FilterType::kHighPass1, kRecomputeAlways, kChannels>(block, next, type);
        break;
      case FilterType::kLowPass2:
        next = runSpan<FilterType::kLowPass2, kRecomputeAlways, kChannels>(block, next, type);
        break;
      case FilterType::kHighPass2:
        next = runSpan<FilterType::kHighPass2, kRecomputeAlways, kChannels>(block, next, type);
        break;
      case FilterType::kBand:
        next = runSpan<FilterType::kBand, kRecomputeAlways, kChannels>(block, next, type);
        break;
    }
  }
}

// Parameters and step values are read for every sample (other threads may change them) and
// limited to 0..1, NaN counting as 0; the Filter parameter needs no limit, as its type
// thresholds take any value (NaN plays "band").
template <FilterType kType, bool kRecomputeAlways, int kChannels>
std::int32_t GateEngine::runSpan(const BlockContext& block, std::int32_t first,
                                 FilterType& nextType) {
  using Lanes = LanesFor<kChannels>;  // one value for every channel
  // Locals, so that stores to the output cannot make the compiler read them again.
  const SoundParameters& sound = block.sound;
  const StepPattern& live = block.live;
  const float* input[kChannels];
  float* output[kChannels];
  for (int c = 0; c < kChannels; ++c) {
    input[c] = block.buffers.inputs[c];
    output[c] = block.buffers.outputs[c];
  }
  const std::int32_t sampleFrames = block.sampleFrames;
  const bool replacing = block.replacing;
  const float releaseStep = block.releaseStep;
  const float smoothStep = block.smoothStep;
  // Work on local copies so the state stays in registers; written back after the loop. The
  // filter's control (levels, cached coefficients) is used in place: reading its coefficients
  // from memory leaves the registers to the filter memories, whose chain from sample to
  // sample sets the loop's speed (with a copy, the compiler kept a ladder stage on the stack).
  StepClock clock = clock_;
  FilterControl& filter = filter_.control();
  FilterState<Lanes> memory = filter_.lanes<kChannels>();
  GateStage gate = gate_;

  std::int32_t i = first;
  FilterType type = kType;
  do {
    // Every input sample is read before any output sample is written: buffers may alias.
    const Lanes x = loadLanes<Lanes>(input, i);

    const int step = clock.advance(clampUnit(sound.shuffle.load()));
    currentStep_.store(step, std::memory_order_relaxed);
    // The products are limited rather than each factor: the same for values in 0..1.
    // A subnormal gate level counts as 0: the gate would otherwise run on subnormal
    // arithmetic, and hand subnormal samples on, for as long as such steps play.
    const float gateTarget = flushDenormal(clampUnit(live.step(0, step)));
    const float cutoffTarget = clampUnit(live.step(1, step) * sound.cutoff.load());
    const float rezTarget = clampUnit(live.step(2, step) * sound.rez.load()) * 0.92f + 0.08f;

    const Lanes filtered =
        filter.process<kType, kRecomputeAlways>(x, memory, cutoffTarget, rezTarget, smoothStep);
    const float gateLevel = gate.advance(gateTarget, releaseStep);
    const Lanes mixed =
        GateStage::mix(x, GateStage::wet(gateLevel, filtered), clampUnit(sound.attack.load()));

    // No subnormal sample leaves the plug-in (they would slow down whatever the host does
    // with them); every other value is written unchanged.
    if (replacing) {
      storeLanes(output, i, flushDenormal(mixed));
    } else {
      storeLanes(output, i, flushDenormal(loadLanes<Lanes>(output, i) + mixed));
    }
    if (++i == sampleFrames) break;
    const float nextFilter = sound.filter.load();  // the next sample's type
    if (!selectsType<kType>(nextFilter)) {
      type = filterTypeFor(nextFilter);
      break;
    }
  } while (true);

  clock_ = clock;
  filter_.setLanes<kChannels>(memory);
  gate_ = gate;
  nextType = type;
  return i;
}

}  // namespace gw
