// Reading time:Position atoms as hosts send them and as broken hosts might: every size is
// checked, unusable fields are left out, and the transport moves on between messages.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "lv2/TimePosition.h"

namespace {

using gw::lv2::PositionList;

// Hands out URIDs as a host does: the first URI asked for gets 1, the next new one 2, and a
// repeated URI gets its old number back. map.handle points at the object itself, so a copy would
// still answer from the original's table; pass it by reference.
class UridMap {
 public:
  UridMap() {
    map.handle = this;
    map.map = [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
      auto& ids = static_cast<UridMap*>(h)->ids;
      auto found = ids.find(uri);
      if (found != ids.end()) return found->second;
      // Counting starts at 1 because LV2 keeps URID 0 for a URI that could not be mapped.
      const auto id = static_cast<LV2_URID>(ids.size() + 1);
      ids.emplace(uri, id);
      return id;
    };
  }
  LV2_URID operator()(const char* uri) { return map.map(map.handle, uri); }
  LV2_URID_Map map{};

 private:
  std::map<std::string, LV2_URID> ids;
};

// A sequence built with the forge, as a host builds one.
class Sequence {
 public:
  // The 512 words of 64 bits give the forge its 4096 bytes and also the 8-byte alignment that
  // atoms need. The forge keeps pointers to buffer_'s storage and to frame_, so a Sequence must
  // stay where it was built.
  explicit Sequence(UridMap& map) : map_(map), buffer_(4096 / 8, 0) {
    lv2_atom_forge_init(&forge_, &map.map);
    lv2_atom_forge_set_buffer(&forge_, bytes(), 4096);
    // Unit 0 times the events in frames. The frame stays open so that every event written later
    // adds to the sequence's size, until done() closes it.
    lv2_atom_forge_sequence_head(&forge_, &frame_, 0);
  }
  // A time:Position at `offset` whose properties `body` writes.
  Sequence& position(std::int64_t offset, const std::function<void(LV2_Atom_Forge&)>& body,
                     const char* otype = LV2_TIME__Position) {
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge_, offset);
    lv2_atom_forge_object(&forge_, &object, 0, map_(otype));
    // What body writes is added to the size of both open frames, the object and the sequence, so
    // no size has to be set by hand.
    body(forge_);
    lv2_atom_forge_pop(&forge_, &object);
    return *this;
  }
  // Pops the sequence frame on the first call only, since the forge's stack holds it just once.
  // The pointer leads into buffer_, so it is good only while this Sequence lives.
  LV2_Atom_Sequence* done() {
    if (!popped_) lv2_atom_forge_pop(&forge_, &frame_);
    popped_ = true;
    return reinterpret_cast<LV2_Atom_Sequence*>(bytes());
  }
  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(buffer_.data()); }

 private:
  UridMap& map_;
  std::vector<std::uint64_t> buffer_;
  LV2_Atom_Forge forge_{};
  LV2_Atom_Forge_Frame frame_{};
  bool popped_ = false;
};

class TimePositionTest : public ::testing::Test {
 protected:
  // The reader's URIDs come from the same map that the sequences are forged with; with separate
  // maps the numbers could differ and positions would go unrecognised.
  TimePositionTest() { gw::lv2::mapTimeUrids(map.map, urids); }
  PositionList read(const LV2_Atom_Sequence* sequence) {
    PositionList list;
    gw::lv2::readPositions(sequence, urids, list);
    return list;
  }
  // Writes frame as a Long, dropping any fraction, and the other two as Floats. The returned
  // function holds this for the URID map, so it must not outlive the fixture.
  std::function<void(LV2_Atom_Forge&)> fields(double frame, float speed, float bpm) {
    return [this, frame, speed, bpm](LV2_Atom_Forge& f) {
      lv2_atom_forge_key(&f, map(LV2_TIME__frame));
      lv2_atom_forge_long(&f, static_cast<std::int64_t>(frame));
      lv2_atom_forge_key(&f, map(LV2_TIME__speed));
      lv2_atom_forge_float(&f, speed);
      lv2_atom_forge_key(&f, map(LV2_TIME__beatsPerMinute));
      lv2_atom_forge_float(&f, bpm);
    };
  }
  UridMap map;
  gw::lv2::TimeUrids urids;
};

TEST_F(TimePositionTest, ReadsEveryPositionWithItsOffsetInOrder) {
  Sequence s(map);
  s.position(0, fields(1000, 1.0f, 128.0f)).position(300, fields(-4410, 0.0f, 96.5f));
  const PositionList list = read(s.done());
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.items[0].offset, 0);
  EXPECT_EQ(list.items[0].frame, 1000.0);
  EXPECT_EQ(list.items[0].speed, 1.0f);
  EXPECT_EQ(list.items[0].bpm, 128.0f);
  EXPECT_EQ(list.items[1].offset, 300);
  EXPECT_EQ(list.items[1].frame, -4410.0) << "positions before the song's start are valid";
  EXPECT_EQ(list.items[1].speed, 0.0f);
  EXPECT_EQ(list.items[1].bpm, 96.5f);
}

TEST_F(TimePositionTest, TakesEveryNumberTypeAndLeavesOutWhatIsNoUsableValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(LV2_Atom_Forge&, UridMap&)> body;
    bool frame, speed, bpm;
    double frameValue;
  };
  const std::vector<Case> cases = {
      {"frame as Int, speed as Double, bpm as Int",
       [](LV2_Atom_Forge& f, UridMap& m) {
         lv2_atom_forge_key(&f, m(LV2_TIME__frame));
         lv2_atom_forge_int(&f, 512);
         lv2_atom_forge_key(&f, m(LV2_TIME__speed));
         lv2_atom_forge_double(&f, 1.0);
         lv2_atom_forge_key(&f, m(LV2_TIME__beatsPerMinute));
         lv2_atom_forge_int(&f, 140);
       },
       true, true, true, 512.0},
      {"NaN speed and infinite bpm left out",
       [nan, inf](LV2_Atom_Forge& f, UridMap& m) {
         lv2_atom_forge_key(&f, m(LV2_TIME__frame));
         lv2_atom_forge_double(&f, 7.0);
         lv2_atom_forge_key(&f, m(LV2_TIME__speed));
         lv2_atom_forge_float(&f, nan);
         lv2_atom_forge_key(&f, m(LV2_TIME__beatsPerMinute));
         lv2_atom_forge_float(&f, inf);
       },
       true, false, false, 7.0},
      {"negative speed, zero and negative bpm left out",
       [](LV2_Atom_Forge& f, UridMap& m) {
         lv2_atom_forge_key(&f, m(LV2_TIME__speed));
         lv2_atom_forge_float(&f, -1.0f);
         lv2_atom_forge_key(&f, m(LV2_TIME__beatsPerMinute));
         lv2_atom_forge_float(&f, 0.0f);
         lv2_atom_forge_key(&f, m(LV2_TIME__beatsPerMinute));
         lv2_atom_forge_float(&f, -120.0f);
         // The usable frame comes last, so this case also shows that refused values before it do
         // not end the reading of the object.
         lv2_atom_forge_key(&f, m(LV2_TIME__frame));
         lv2_atom_forge_long(&f, 3);
       },
       true, false, false, 3.0},
      {"NaN frame as Double, a bpm beyond float, values of other types",
       [nan](LV2_Atom_Forge& f, UridMap& m) {
         lv2_atom_forge_key(&f, m(LV2_TIME__frame));
         lv2_atom_forge_double(&f, nan);
         lv2_atom_forge_key(&f, m(LV2_TIME__beatsPerMinute));
         // 1e300 is finite as a Double but far above the largest float, about 3.4e38, so testing
         // for infinity only before narrowing would not be enough.
         lv2_atom_forge_double(&f, 1e300);
         lv2_atom_forge_key(&f, m(LV2_TIME__speed));
         lv2_atom_forge_string(&f, "1", 1);
         lv2_atom_forge_key(&f, m(LV2_TIME__bar));
         lv2_atom_forge_long(&f, 4);
         lv2_atom_forge_key(&f, m(LV2_TIME__frame));
         // A URID has a 32-bit integer body just like an Int; only the atom's type tells that it
         // is no number to take.
         lv2_atom_forge_urid(&f, 99);
       },
       false, false, false, 0.0},
  };
  for (const Case& c : cases) {
    Sequence s(map);
    s.position(0, [&](LV2_Atom_Forge& f) { c.body(f, map); });
    const PositionList list = read(s.done());
    if (!c.frame && !c.speed && !c.bpm) {
      EXPECT_EQ(list.count, 0) << c.what << ": a position with nothing usable is none";
      continue;
    }
    ASSERT_EQ(list.count, 1) << c.what;
    EXPECT_EQ(list.items[0].hasFrame, c.frame) << c.what;
    EXPECT_EQ(list.items[0].hasSpeed, c.speed) << c.what;
    EXPECT_EQ(list.items[0].hasBpm, c.bpm) << c.what;
    if (c.frame) {
      EXPECT_EQ(list.items[0].frame, c.frameValue) << c.what;
    }
  }
}

TEST_F(TimePositionTest, DamagedSequencesEndTheReadingWithoutReadingBeyondThem) {
  struct Case {
    const char* what;
    std::function<void(LV2_Atom_Sequence*)> damage;
    int positions;  // read before the damage
  };
  // Each event made by fields() takes 96 bytes: 16 of event header, 8 of object header and three
  // properties of 24. Two events and the 8-byte sequence body header make atom.size 200. Cut to
  // 192, it leaves the second event 88 bytes, so only the first counts.
  const std::vector<Case> cases = {
      {"intact", [](LV2_Atom_Sequence*) {}, 2},
      {"sequence cut inside the second event", [](LV2_Atom_Sequence* s) { s->atom.size -= 8; }, 1},
      {"sequence size smaller than its body header", [](LV2_Atom_Sequence* s) { s->atom.size = 4; },
       0},
      {"first event claims more than the sequence holds",
       [](LV2_Atom_Sequence* s) {
         auto* event = reinterpret_cast<LV2_Atom_Event*>(s + 1);
         // Adding the 16-byte event header to this size in 32 bits wraps to exactly 0, so a bounds
         // check done that way would accept the event.
         event->body.size = 0xfffffff0u;
       },
       0},
      {"first object shorter than an object header: that event is no position",
       [](LV2_Atom_Sequence* s) {
         auto* event = reinterpret_cast<LV2_Atom_Event*>(s + 1);
         // Stepping on by 16 bytes plus the 4 padded to 8 lands on the object's first property. A
         // property, key and context followed by a value atom, has the layout of an event of
         // another type, so three steps of 24 bytes lead to the intact second event, the one
         // position expected.
         event->body.size = 4;
       },
       1},
      {"a property claims more than its object holds",
       [](LV2_Atom_Sequence* s) {
         auto* event = reinterpret_cast<LV2_Atom_Event*>(s + 1);
         auto* object = reinterpret_cast<LV2_Atom_Object_Body*>(&event->body + 1);
         auto* property = reinterpret_cast<LV2_Atom_Property_Body*>(object + 1);
         // The damaged property is the first one, so speed and tempo behind it cannot be reached
         // and the object yields nothing. The event's own size is intact, which is why the second
         // position is still expected.
         property->value.size = 0x7fffffffu;
       },
       1},
      {"events timed in beats",
       [this](LV2_Atom_Sequence* s) { s->body.unit = map(LV2_ATOM__beatTime); }, 0},
      {"not a sequence", [this](LV2_Atom_Sequence* s) { s->atom.type = map(LV2_ATOM__Tuple); }, 0},
  };
  for (const Case& c : cases) {
    Sequence s(map);
    s.position(0, fields(10, 1.0f, 120.0f)).position(64, fields(20, 1.0f, 120.0f));
    LV2_Atom_Sequence* sequence = s.done();
    // The damage is written into the buffer itself, so each case forges a fresh sequence.
    c.damage(sequence);
    EXPECT_EQ(read(sequence).count, c.positions) << c.what;
  }
  EXPECT_EQ(read(nullptr).count, 0);
}

TEST_F(TimePositionTest, ObjectsOfOtherTypesAreNoPositionAndManyPositionsKeepTheLast) {
  Sequence other(map);
  other.position(0, fields(1, 1.0f, 120.0f), LV2_TIME__Rate);
  EXPECT_EQ(read(other.done()).count, 0);

  Sequence many(map);
  const int sent = gw::lv2::kMaxPositionsPerRun + 5;
  // Frame and offset both follow from i, so the kept items can be told apart. After the 16-byte
  // sequence header the buffer has room for 42 events of 96 bytes; a kMaxPositionsPerRun above 37
  // would need a larger one.
  for (int i = 0; i < sent; ++i) many.position(i, fields(100 * i, 1.0f, 120.0f));
  const PositionList list = read(many.done());
  ASSERT_EQ(list.count, gw::lv2::kMaxPositionsPerRun);
  // When more arrive than fit, the last slot must hold the newest message, because that is where
  // the transport ends up.
  EXPECT_EQ(list.items[list.count - 1].frame, 100.0 * (sent - 1));
  EXPECT_EQ(list.items[list.count - 1].offset, sent - 1);
}

TEST(TransportFollower, MovesOnAtTheToldSpeedAndKeepsWhatAMessageLeavesOut) {
  gw::lv2::TransportFollower t;
  t.advance(512);
  EXPECT_FALSE(t.known()) << "before any position there is no time";
  EXPECT_EQ(t.frame(), 0.0);

  gw::lv2::PositionChange start;
  start.hasFrame = true;
  start.frame = 1000;
  start.hasSpeed = true;
  start.speed = 1.0f;
  start.hasBpm = true;
  start.bpm = 128.0f;
  t.apply(start);
  t.advance(512);
  t.advance(100);
  EXPECT_TRUE(t.known());
  EXPECT_TRUE(t.playing());
  // 1000 from the message plus 512 and 100 frames at speed 1; the 512 advanced before the first
  // position do not count.
  EXPECT_EQ(t.frame(), 1612.0);

  gw::lv2::PositionChange stop;  // speed alone: the position stays where it was
  stop.hasSpeed = true;
  stop.speed = 0.0f;
  t.apply(stop);
  t.advance(512);
  EXPECT_FALSE(t.playing());
  EXPECT_EQ(t.frame(), 1612.0);
  EXPECT_TRUE(t.tempoKnown());
  EXPECT_EQ(t.bpm(), 128.0f) << "a position without tempo keeps the last one";

  gw::lv2::PositionChange half;
  half.hasSpeed = true;
  half.speed = 0.5f;
  t.apply(half);
  t.advance(100);
  // Continues from the stopped position: 1612 + 0.5 * 100 = 1662.
  EXPECT_EQ(t.frame(), 1662.0);
}

}  // namespace
