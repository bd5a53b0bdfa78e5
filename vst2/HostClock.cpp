#include "vst2/HostClock.h"

#include <limits>

#include "engine/TempoTransport.h"

namespace gw {
namespace {

constexpr std::int32_t kFlagTransportPlaying = 0x2;  // kVstTransportPlaying
constexpr std::int32_t kFlagPpqPosValid = 0x200;     // kVstPpqPosValid
constexpr std::int32_t kFlagTempoValid = 0x400;      // kVstTempoValid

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

}  // namespace

TimeRecord readHostTime(const HostCapabilities& capabilities, HostTimeSource& source,
                        float sampleRate) {
  TimeRecord record;
  record.sampleRate = sampleRate;
  HostTime time;
  const bool gotRecord = source.fetchTime(time);

  if (capabilities.sendsTimeInfo && gotRecord) {
    if ((time.flags & kFlagTempoValid) != 0) {
      record.tempoKnown = true;
      record.tempoBpm = time.tempo;
    }
  } else if (capabilities.answersTempoAt) {
    record.tempoKnown = true;
    record.tempoBpm = tempoAtAsFloat(source.tempoAt(1));  // a float: exact as a double
  } else {
    record.tempoKnown = true;
    record.tempoBpm = TempoTransport::kFallbackTempo;
  }

  if (!gotRecord) return record;
  record.playStateKnown = true;
  record.playing = (time.flags & kFlagTransportPlaying) != 0;
  record.positionKnown = !capabilities.isBuzz;
  record.positionSamples = time.samplePos;
  if ((time.flags & kFlagPpqPosValid) != 0) {
    record.beatsKnown = true;
    record.positionBeats = time.ppqPos;
  }
  return record;
}

}  // namespace gw
