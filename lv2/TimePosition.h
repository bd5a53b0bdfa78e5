// The transport as an LV2 host tells it: time:Position objects on the time port, read with
// every size checked, and followed between messages. Hosts send a position only when
// something changes; between messages the position moves on by the frames run times the
// speed. Before the first usable message there is no time information.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace gw::lv2 {

struct TimeUrids {
  std::uint32_t sequence = 0, object = 0, blank = 0, resource = 0, frameTime = 0;
  std::uint32_t atomInt = 0, atomLong = 0, atomFloat = 0, atomDouble = 0;
  std::uint32_t position = 0, frame = 0, speed = 0, beatsPerMinute = 0;
};
void mapTimeUrids(const LV2_URID_Map& map, TimeUrids& urids);

// One time:Position of a run. A field whose value is missing, of another type, too short,
// not finite, a negative speed or a tempo of 0 or below is left out; a position with no
// field left is no position.
struct PositionChange {
  std::int64_t offset = 0;  // frames into the run, as the event says
  bool hasFrame = false;
  double frame = 0.0;
  bool hasSpeed = false;
  float speed = 0.0f;
  bool hasBpm = false;
  float bpm = 0.0f;
};

constexpr int kMaxPositionsPerRun = 32;
struct PositionList {
  int count = 0;
  PositionChange items[kMaxPositionsPerRun];
};

// The positions of `sequence` (may be null) in the order of the sequence; `capacity` is the
// byte size of the port's buffer when known (0: trust the sequence's own size). Events timed
// in beats, and any event that does not fit the sequence, end the reading. Beyond
// kMaxPositionsPerRun positions each further one replaces the last.
void readPositions(const LV2_Atom_Sequence* sequence, const TimeUrids& urids, PositionList& out);

// The host's time as the messages so far make it.
class TransportFollower {
 public:
  void apply(const PositionChange& change);
  // Moves the position on by `frames` at the speed last told.
  void advance(std::int32_t frames);

  bool known() const { return known_; }  // a position came
  double frame() const { return frame_; }
  bool playing() const { return speed_ > 0.0f; }
  bool tempoKnown() const { return tempoKnown_; }
  float bpm() const { return bpm_; }

 private:
  bool known_ = false;
  double frame_ = 0.0;
  float speed_ = 0.0f;
  bool tempoKnown_ = false;
  float bpm_ = 0.0f;
};

}  // namespace gw::lv2
