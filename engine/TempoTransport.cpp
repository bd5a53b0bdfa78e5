#include "engine/TempoTransport.h"

#include <cmath>
#include <limits>

namespace gw {
namespace {

// A tempo the step clock can use: finite and above zero. Anything else (zero, negative,
// NaN, infinite, or a double beyond the float range) is ignored and the last usable tempo
// stays, so the clock never divides by zero and keeps its pace.
bool isUsableTempo(float tempo) {
  return tempo > 0.0f && tempo <= std::numeric_limits<float>::max();
}

// The host's double as a float; a value beyond the float range (or NaN) gives NaN, which
// the check above then rejects.
float hostTempoAsFloat(double tempo) {
  if (std::fabs(tempo) <= static_cast<double>(std::numeric_limits<float>::max())) {
    return static_cast<float>(tempo);
  }
  return std::numeric_limits<float>::quiet_NaN();
}

// Truncates toward zero; positions beyond the 32-bit range saturate at its ends.
std::int32_t truncatePosition(double samplePos) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  if (samplePos >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (samplePos <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(samplePos);
}

}  // namespace

void TempoTransport::update(const TimeRecord& time) {
  prevTransportPlaying_ = transportPlaying_;
  prevHostPosition_ = hostPosition_;

  if (time.tempoKnown) {
    const float tempo = hostTempoAsFloat(time.tempoBpm);
    if (isUsableTempo(tempo)) tempoBpm_ = tempo;
  }
  // A NaN position is no position: it is treated like a missing one.
  if (time.positionKnown && !std::isnan(time.positionSamples)) {
    hostPosition_ = truncatePosition(time.positionSamples);
  }
  if (time.playStateKnown) transportPlaying_ = time.playing;
}

void TempoTransport::realign(std::int32_t cycleSamples, std::int32_t& cyclePosition) const {
  if (hostPosition_ == prevHostPosition_) {
    if (transportPlaying_ != prevTransportPlaying_) cyclePosition = 0;
    return;
  }
  cyclePosition = hostPosition_ % cycleSamples;  // truncating: takes the position's sign
}

}  // namespace gw
