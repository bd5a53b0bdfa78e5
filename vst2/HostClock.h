// The VST 2 host's answers about time, turned into the engine's plain record: the
// capabilities probed once at construction and the queries of every block.
#pragma once

#include <cstdint>

#include "engine/TimeRecord.h"

namespace gw {

// What the host reported for this block (audioMasterGetTime with kVstTempoValid and
// kVstTransportPlaying requested).
struct HostTime {
  double samplePos = 0.0;
  double ppqPos = 0.0;
  double tempo = 0.0;
  std::int32_t flags = 0;
};

// The host's answers, asked at the start of every block on the audio thread.
class HostTimeSource {
 public:
  // Fills `time` and answers true when the host returned a time record.
  virtual bool fetchTime(HostTime& time) = 0;
  // The host's answer to audioMasterTempoAt for the given sample position: tempo x 10000.
  virtual std::intptr_t tempoAt(std::int32_t samplePosition) = 0;

 protected:
  ~HostTimeSource() = default;
};

struct HostCapabilities {
  bool sendsTimeInfo = false;   // answered the "sendVstTimeInfo" query with non-zero
  bool answersTempoAt = false;  // tempo-at for position 0 gave non-zero
  bool isBuzz = false;          // product string exactly "Buzz"
};

// Asks the host as every block does, in this order: the time record, then, only when the
// host sends no time info or gave no record, the tempo at sample position 1 (if it answers
// that); and fills the record:
//   tempo      the record's, when it is flagged valid (a record without the flag gives none,
//              so the last tempo stays); else the tempo-at answer / 10000; else the engine's
//              fallback, 126
//   position   the record's sample position, except for Buzz, whose position never moves
//   play state the record's transport-playing flag
//   beats      the record's quarter-note position, when it is flagged valid
// Without a record, position and play state are unknown (they keep their last values).
TimeRecord readHostTime(const HostCapabilities& capabilities, HostTimeSource& source,
                        float sampleRate);

}  // namespace gw
