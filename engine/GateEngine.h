// The audio engine: tempo and transport, step clock, step filter, gate and mix, for one
// channel or two. Pure DSP: it knows nothing of any plug-in interface; the adapter of each
// format hands it the host's time as a plain record (TimeRecord).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/GateStage.h"
#include "engine/SoundParameters.h"
#include "engine/StepClock.h"
#include "engine/StepFilter.h"
#include "engine/StepPattern.h"
#include "engine/TempoTransport.h"
#include "engine/TimeRecord.h"

namespace gw {

// The buffers of one block as the host hands them: two inputs and two outputs, any of
// which may be null, and any of which may be the same buffer as another.
struct BlockBuffers {
  const float* inputs[kMaxChannels] = {};
  float* outputs[kMaxChannels] = {};
};

// One engine processes `channels` channels (1 or 2). Everything that depends only on time
// and parameters (the clock, the step, the slews, the coefficients) is computed once per
// sample for all of them; each channel has its own filter memory. So each output is bit for
// bit what a one-channel engine makes of that channel's input as its first.
class GateEngine {
 public:
  // A count outside 1..2 is limited to it.
  explicit GateEngine(int channels = 1);

  int channels() const { return channels_; }

  // Clears the memories of both filter families.
  void resetFilterState();

  // Runs one block (or one piece of a block), with the host's time at its first sample:
  // channel c reads inputs[c] and writes outputs[c], replacing or adding to
  // what they hold. Without its first input or first output a block only keeps time. A
  // second output that no channel writes (one channel, or two without a second input)
  // receives silence in the replacing call and is left alone in the accumulating call.
  // Each sample of every input is read before that sample of any output is written, so
  // buffers may be shared (in place, or one buffer as both inputs).
  void processBlock(const SoundParameters& sound, const StepPattern& live, const TimeRecord& time,
                    const BlockBuffers& buffers, std::int32_t sampleFrames, bool replacing);

  // The step being played, 0..15, read by the editor from its own thread.
  std::int32_t currentStep() const { return currentStep_.load(std::memory_order_relaxed); }

  // Read-only views of the components, for tests and diagnostics.
  const TempoTransport& transport() const { return transport_; }
  const StepClock& stepClock() const { return clock_; }
  const StepFilter& filter() const { return filter_; }
  float gateLevel() const { return gate_.gateLevel(); }
  float sampleRate() const { return sampleRate_; }

  // For tests and benchmarks only: compute the filter coefficients for every sample
  // instead of only after the cutoff or resonance level changed. Same bits, more work.
  void setRecomputeCoefficientsEverySample(bool everySample) { recomputeAlways_ = everySample; }

 private:
  // What every sample of a block needs besides the engine's own state.
  struct BlockContext {
    const SoundParameters& sound;
    const StepPattern& live;
    const BlockBuffers& buffers;
    std::int32_t sampleFrames;
    bool replacing;
    float releaseStep;
    float smoothStep;
  };

  template <bool kRecomputeAlways, int kChannels>
  void runSamples(const BlockContext& block);
  // Runs samples from `first` on while the Filter parameter keeps selecting kType; returns
  // the index of the first sample not run and, in `nextType`, the type read for it.
  template <FilterType kType, bool kRecomputeAlways, int kChannels>
  std::int32_t runSpan(const BlockContext& block, std::int32_t first, FilterType& nextType);

  int channels_;
  std::atomic<std::int32_t> currentStep_{0};
  TempoTransport transport_;
  StepClock clock_;
  StepFilter filter_;
  GateStage gate_;
  float sampleRate_ = 44100.0f;  // the last usable rate the host gave
  bool recomputeAlways_ = false;
};

}  // namespace gw
