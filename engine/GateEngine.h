// The audio engine: tempo and transport, step clock, step filter, gate and mix, for one
// channel. Pure DSP: it knows nothing of the plug-in interface; the effect hands it the
// host's time information through HostTimeSource.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/SoundParameters.h"
#include "engine/StepPattern.h"

namespace gw {

// What the host reported for this block (audioMasterGetTime with kVstTempoValid and
// kVstTransportPlaying requested).
struct HostTime {
  double samplePos = 0.0;
  double tempo = 0.0;
  std::int32_t flags = 0;
};

// The host's answers, fetched at the start of every block on the audio thread.
class HostTimeSource {
 public:
  virtual ~HostTimeSource() = default;
  // Fills `time` and answers true when the host returned a time record.
  virtual bool fetchTime(HostTime& time) = 0;
  // The host's answer to audioMasterTempoAt for the given sample position: tempo x 10000.
  virtual std::intptr_t tempoAt(std::int32_t samplePosition) = 0;
};

struct HostCapabilities {
  bool sendsTimeInfo = false;   // answered the "sendVstTimeInfo" query with non-zero
  bool answersTempoAt = false;  // tempo-at for position 0 gave non-zero
  bool isBuzz = false;          // product string exactly "Buzz"
};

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

 private:
  HostCapabilities capabilities_;
  std::atomic<std::int32_t> currentStep_{0};
  // The helper that implements the engine adds its state here.
};

}  // namespace gw
