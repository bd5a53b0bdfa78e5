// The audio engine: tempo and transport, step clock, step filter, gate and mix, for one
// channel. Pure DSP: it knows nothing of the plug-in interface; the effect hands it the
// host's time information through HostTimeSource.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/GateStage.h"
#include "engine/HostTime.h"
#include "engine/SoundParameters.h"
#include "engine/StepClock.h"
#include "engine/StepFilter.h"
#include "engine/StepPattern.h"
#include "engine/TempoTransport.h"

namespace gw {

class GateEngine {
 public:
  GateEngine();

  void setHostCapabilities(const HostCapabilities& caps) { capabilities_ = caps; }
  const HostCapabilities& hostCapabilities() const { return capabilities_; }

  // Clears the memories of both filter families.
  void resetFilterState();

  // Runs one block. `output1` receives silence in the replacing call and is left alone
  // in the accumulating call. Buffers may alias (input == output0).
  void processBlock(const SoundParameters& sound, const StepPattern& live,
                    HostTimeSource& time, float sampleRate, const float* input,
                    float* output0, float* output1, std::int32_t sampleFrames, bool replacing);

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
    const float* input;
    float* output0;
    std::int32_t sampleFrames;
    bool replacing;
    float releaseStep;
    float smoothStep;
  };

  template <bool kRecomputeAlways>
  void runSamples(const BlockContext& block);
  // Runs samples from `first` on while the Filter parameter keeps selecting kType; returns
  // the index of the first sample not run and, in `nextType`, the type read for it.
  template <FilterType kType, bool kRecomputeAlways>
  std::int32_t runSpan(const BlockContext& block, std::int32_t first, FilterType& nextType);

  HostCapabilities capabilities_;
  std::atomic<std::int32_t> currentStep_{0};
  TempoTransport transport_;
  StepClock clock_;
  StepFilter filter_;
  GateStage gate_;
  float sampleRate_ = 44100.0f;  // the last usable rate the host gave
  bool recomputeAlways_ = false;
};

}  // namespace gw
