/*
 * Turns the time:Position objects of an LV2 atom sequence into a plain list of changes, and keeps
 * a running transport from such changes. mapTimeUrids has to fill the TimeUrids first, because
 * atoms are recognised by comparing their types and keys with those numbers. readPositions walks
 * the events and hands each object to readPosition, which walks its properties and takes their
 * numbers through numberOf. TransportFollower merges the changes one at a time and counts frames
 * between them.
 */
#include "lv2/TimePosition.h"

#include <lv2/atom/atom.h>
#include <lv2/time/time.h>

#include <cmath>
#include <cstring>

namespace gw::lv2 {

namespace {

// Rounds up to a multiple of 8, the alignment of atoms inside a sequence or object: 20 becomes 24,
// and 24 stays 24.
constexpr std::uint64_t padded(std::uint64_t size) { return (size + 7u) & ~std::uint64_t{7}; }

// The atom's value as a number, when it is one of the number types and long enough.
bool numberOf(const LV2_Atom& atom, const TimeUrids& u, double& value) {
  const auto* body = reinterpret_cast<const std::uint8_t*>(&atom + 1);
  if (atom.type == u.atomFloat && atom.size >= sizeof(float)) {
    float v;
    std::memcpy(&v, body, sizeof v);
    value = v;
  } else if (atom.type == u.atomDouble && atom.size >= sizeof(double)) {
    std::memcpy(&value, body, sizeof value);
  } else if (atom.type == u.atomInt && atom.size >= sizeof(std::int32_t)) {
    std::int32_t v;
    std::memcpy(&v, body, sizeof v);
    value = v;
  } else if (atom.type == u.atomLong && atom.size >= sizeof(std::int64_t)) {
    std::int64_t v;
    std::memcpy(&v, body, sizeof v);
    value = static_cast<double>(v);
  } else {
    return false;
  }
  // NaN and infinity are refused here, after `value` has been written, so a caller may use `value`
  // only when this returns true.
  return std::isfinite(value);
}

// Reads the properties of a time:Position object body of `size` bytes.
bool readPosition(const std::uint8_t* body, std::uint32_t size, const TimeUrids& u,
                  PositionChange& change) {
  if (size < sizeof(LV2_Atom_Object_Body)) return false;
  LV2_Atom_Object_Body object;
  std::memcpy(&object, body, sizeof object);
  if (object.otype != u.position) return false;
  std::uint64_t at = sizeof(LV2_Atom_Object_Body);
  while (at + sizeof(LV2_Atom_Property_Body) <= size) {
    const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(body + at);
    // Summed in 64 bits, so a value size close to 2^32 cannot wrap round and pass the check below.
    const std::uint64_t total =
        sizeof(LV2_Atom_Property_Body) + std::uint64_t{property->value.size};
    if (at + total > size) break;
    double v = 0.0;
    if (numberOf(property->value, u, v)) {
      if (property->key == u.frame) {
        change.hasFrame = true;
        change.frame = v;
      } else if (property->key == u.speed && v >= 0.0) {
        change.hasSpeed = true;
        change.speed = static_cast<float>(v);
      } else if (property->key == u.beatsPerMinute && v > 0.0 &&
                 std::isfinite(static_cast<float>(v))) {
        change.hasBpm = true;
        change.bpm = static_cast<float>(v);
      }
    }
    // A float property takes 16 + 4 = 20 bytes, so the next one starts 24 bytes on. Padding after
    // the last property may lead past `size`; the loop condition then ends the walk.
    at += padded(total);
  }
  return change.hasFrame || change.hasSpeed || change.hasBpm;
}

}  // namespace

void mapTimeUrids(const LV2_URID_Map& map, TimeUrids& u) {
  auto m = [&map](const char* uri) { return map.map(map.handle, uri); };
  u.sequence = m(LV2_ATOM__Sequence);
  u.object = m(LV2_ATOM__Object);
  u.blank = m(LV2_ATOM__Blank);
  u.resource = m(LV2_ATOM__Resource);
  u.frameTime = m(LV2_ATOM__frameTime);
  u.atomInt = m(LV2_ATOM__Int);
  u.atomLong = m(LV2_ATOM__Long);
  u.atomFloat = m(LV2_ATOM__Float);
  u.atomDouble = m(LV2_ATOM__Double);
  u.position = m(LV2_TIME__Position);
  u.frame = m(LV2_TIME__frame);
  u.speed = m(LV2_TIME__speed);
  u.beatsPerMinute = m(LV2_TIME__beatsPerMinute);
}

void readPositions(const LV2_Atom_Sequence* sequence, const TimeUrids& u, PositionList& out) {
  out.count = 0;
  if (!sequence || sequence->atom.type != u.sequence ||
      sequence->atom.size < sizeof(LV2_Atom_Sequence_Body))
    return;
  // Events timed in beats cannot be placed on a frame.
  if (sequence->body.unit != 0 && sequence->body.unit != u.frameTime) return;
  // Offsets count from the sequence's body, as atom.size does, so the first event follows the
  // body's own header.
  const auto* body = reinterpret_cast<const std::uint8_t*>(&sequence->body);
  const std::uint32_t size = sequence->atom.size;
  std::uint64_t at = sizeof(LV2_Atom_Sequence_Body);
  while (at + sizeof(LV2_Atom_Event) <= size) {
    const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + at);
    const std::uint64_t total = sizeof(LV2_Atom_Event) + std::uint64_t{event->body.size};
    if (at + total > size) break;
    const std::uint32_t type = event->body.type;
    if (type == u.object || type == u.blank || type == u.resource) {
      PositionChange change;
      change.offset = event->time.frames;
      if (readPosition(reinterpret_cast<const std::uint8_t*>(&event->body + 1), event->body.size, u,
                       change)) {
        // `count` stops at kMaxPositionsPerRun, which keeps the index inside `items`: the 33rd
        // position goes to slot 31.
        const int slot = out.count < kMaxPositionsPerRun ? out.count++ : kMaxPositionsPerRun - 1;
        out.items[slot] = change;
      }
    }
    at += padded(total);
  }
}

// Fields the message lacks keep their earlier values. A message with a tempo alone therefore makes
// known() true while frame() still gives its starting 0.
void TransportFollower::apply(const PositionChange& change) {
  known_ = true;
  if (change.hasFrame) frame_ = change.frame;
  if (change.hasSpeed) speed_ = change.speed;
  if (change.hasBpm) {
    tempoKnown_ = true;
    bpm_ = change.bpm;
  }
}

void TransportFollower::advance(std::int32_t frames) {
  // At speed 0.5, 512 frames move the position by 256; at speed 0 it stands still.
  if (known_ && frames > 0) frame_ += frames * static_cast<double>(speed_);
}

}  // namespace gw::lv2
