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

// The tempo-at answer, tempo x 10000, as a tempo. The answer is a 32-bit integer; a 64-bit
// host's answer beyond that range gives NaN (no usable tempo), never the tempo of its low
// half.
float tempoAtAsFloat(std::intptr_t answer) {
  const std::int64_t wide = answer;
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(answer) / 10000.0f;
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

void TempoTransport::update(const HostCapabilities& capabilities, HostTimeSource& source) {
  prevTransportPlaying_ = transportPlaying_;
  prevHostPosition_ = hostPosition_;

  HostTime time;
  const bool gotRecord = source.fetchTime(time);

  float tempo = tempoBpm_;
  if (capabilities.sendsTimeInfo && gotRecord) {
    if ((time.flags & kTimeFlagTempoValid) != 0) tempo = hostTempoAsFloat(time.tempo);
  } else if (capabilities.answersTempoAt) {
    tempo = tempoAtAsFloat(source.tempoAt(1));
  } else {
    tempo = kFallbackTempo;
  }
  if (isUsableTempo(tempo)) tempoBpm_ = tempo;

  // Without a time record the position and play state keep their previous values: the
  // position looks unmoved, so the clock runs freely, as with a stopped host.
  if (!gotRecord) return;
  // A NaN position is no position: it is treated like a missing one.
  if (!capabilities.isBuzz && !std::isnan(time.samplePos)) {
    hostPosition_ = truncatePosition(time.samplePos);
  }
  transportPlaying_ = (time.flags & kTimeFlagTransportPlaying) != 0;
}

void TempoTransport::realign(std::int32_t cycleSamples, std::int32_t& cyclePosition) const {
  if (hostPosition_ == prevHostPosition_) {
    if (transportPlaying_ != prevTransportPlaying_) cyclePosition = 0;
    return;
  }
  cyclePosition = hostPosition_ % cycleSamples;  // truncating: takes the position's sign
}

}  // namespace gw
