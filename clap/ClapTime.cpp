/*
 * Turns the transport of one process call into a TimeRecord, setting a value and its known mark
 * together where the host's flags vouch for it. Song positions arrive in fixed point and are
 * divided by the CLAP factor first. No state is kept here, so anything not given stays at the
 * record's defaults.
 */
#include "clap/ClapTime.h"

#include <cmath>

#include "engine/TempoTransport.h"

namespace gw {

TimeRecord timeRecordOf(const clap_event_transport_t* transport, double sampleRate) {
  TimeRecord record;
  record.sampleRate = sampleRate;
  if (!transport) {
    record.tempoKnown = true;
    record.tempoBpm = TempoTransport::kFallbackTempo;
    return record;
  }
  const std::uint32_t flags = transport->flags;
  const double factor = static_cast<double>(CLAP_SECTIME_FACTOR);
  record.playStateKnown = true;
  record.playing = (flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
  const bool tempo = (flags & CLAP_TRANSPORT_HAS_TEMPO) != 0;
  if (tempo) {
    record.tempoKnown = true;
    record.tempoBpm = transport->tempo;
  }
  const bool beats = (flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0;
  if (beats) {
    record.beatsKnown = true;
    record.positionBeats = static_cast<double>(transport->song_pos_beats) / factor;
  }
  if (flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) {
    record.positionKnown = true;
    record.positionSamples =
        std::nearbyint(static_cast<double>(transport->song_pos_seconds) / factor * sampleRate);
  } else if (beats && tempo && transport->tempo > 0.0) {
    // Counts as if the current tempo had held from the start: beat 8 at 120 BPM and 48000 Hz is
    // sample 192000.
    record.positionKnown = true;
    record.positionSamples =
        std::nearbyint(record.positionBeats * 60.0 / transport->tempo * sampleRate);
  }
  return record;
}

}  // namespace gw
