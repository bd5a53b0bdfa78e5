// Tempo, song position and play state, taken from the host's time record once per piece, and
// the rule that decides whether the step clock is put back onto the song position.
#pragma once

#include <cstdint>

#include "engine/TimeRecord.h"

namespace gw {

class TempoTransport {
 public:
  static constexpr float kFallbackTempo = 126.0f;

  // Keeps the previous piece's position and play state, then reads the new ones.
  void update(const TimeRecord& time);

  // Applies the re-alignment rule to the step clock's position: restart at 0 when the play
  // state changed at an unmoved position, follow a moved position, else leave it alone.
  // `cycleSamples` must be at least 1.
  void realign(std::int32_t cycleSamples, std::int32_t& cyclePosition) const;

  float tempoBpm() const { return tempoBpm_; }
  std::int32_t hostPosition() const { return hostPosition_; }
  std::int32_t prevHostPosition() const { return prevHostPosition_; }
  bool transportPlaying() const { return transportPlaying_; }
  bool prevTransportPlaying() const { return prevTransportPlaying_; }

 private:
  float tempoBpm_ = kFallbackTempo;
  std::int32_t hostPosition_ = 0;
  std::int32_t prevHostPosition_ = 0;
  bool transportPlaying_ = false;
  bool prevTransportPlaying_ = false;
};

}  // namespace gw
