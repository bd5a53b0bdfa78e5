// Tempo, song position and play state, taken from the host's time record once per piece, and
// the rule that decides whether the step clock is put back onto the song position.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/TimeRecord.h"

namespace gw {

namespace transport_detail {

// A tempo the step clock can use: finite and above zero. Anything else (zero, negative,
// NaN, infinite, or a double beyond the float range) is ignored and the last usable tempo
// stays, so the clock never divides by zero and keeps its pace.
inline bool isUsableTempo(float tempo) {
  return tempo > 0.0f && tempo <= std::numeric_limits<float>::max();
}

// The host's double as a float; a value beyond the float range (or NaN) gives NaN, which
// the check above then rejects.
inline float hostTempoAsFloat(double tempo) {
  if (std::fabs(tempo) <= static_cast<double>(std::numeric_limits<float>::max())) {
    return static_cast<float>(tempo);
  }
  return std::numeric_limits<float>::quiet_NaN();
}

// Truncates toward zero; positions beyond the 32-bit range saturate at its ends.
inline std::int32_t truncatePosition(double samplePos) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  if (samplePos >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (samplePos <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(samplePos);
}

}  // namespace transport_detail

class TempoTransport {
 public:
  static constexpr float kFallbackTempo = 126.0f;

  // Keeps the previous piece's position and play state, then reads the new ones. Inline, as
  // realign: both run for every piece.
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

inline void TempoTransport::update(const TimeRecord& time) {
  prevTransportPlaying_ = transportPlaying_;
  prevHostPosition_ = hostPosition_;

  if (time.tempoKnown) {
    const float tempo = transport_detail::hostTempoAsFloat(time.tempoBpm);
    if (transport_detail::isUsableTempo(tempo)) tempoBpm_ = tempo;
  }
  // A NaN position is no position: it is treated like a missing one.
  if (time.positionKnown && !std::isnan(time.positionSamples)) {
    hostPosition_ = transport_detail::truncatePosition(time.positionSamples);
  }
  if (time.playStateKnown) transportPlaying_ = time.playing;
}

inline void TempoTransport::realign(std::int32_t cycleSamples, std::int32_t& cyclePosition) const {
  if (hostPosition_ == prevHostPosition_) {
    if (transportPlaying_ != prevTransportPlaying_) cyclePosition = 0;
    return;
  }
  cyclePosition = hostPosition_ % cycleSamples;  // truncating: takes the position's sign
}

}  // namespace gw
