// What the engine learns from the host about time: the capabilities probed once at
// construction and the source it asks at the start of every block.
#pragma once

#include <cstdint>

namespace gw {

// What the host reported for this block (audioMasterGetTime with kVstTempoValid and
// kVstTransportPlaying requested).
struct HostTime {
  double samplePos = 0.0;
  double tempo = 0.0;
  std::int32_t flags = 0;
};

constexpr std::int32_t kTimeFlagTransportPlaying = 0x2;  // kVstTransportPlaying
constexpr std::int32_t kTimeFlagTempoValid = 0x400;      // kVstTempoValid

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

}  // namespace gw
