// The transport's reading of the host's time record, and the re-alignment rule of the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/TempoTransport.h"

namespace gw {
namespace {

using test::FakeHost;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a record leaves out keeps its last value: the tempo (also an unusable one), the
// position (also NaN) and the play state, each on its own.
TEST(EngineTempoTransportTest, WhatTheRecordLeavesOutKeepsItsValue) {
  TempoTransport transport;
  EXPECT_EQ(transport.tempoBpm(), 126.0f);  // before any record
  FakeHost host;
  host.time.tempoBpm = 140.0;
  host.play(4410.0);
  transport.update(host.time);

  const struct {
    const char* name;
    void (*change)(TimeRecord&);
  } cases[] = {
      {"noTempo",
       [](TimeRecord& t) {
         t.tempoKnown = false;
         t.tempoBpm = 90.0;
       }},
      {"unusableTempo", [](TimeRecord& t) { t.tempoBpm = -90.0; }},
      {"noPosition",
       [](TimeRecord& t) {
         t.positionKnown = false;
         t.positionSamples = 99.0;
       }},
      {"nanPosition", [](TimeRecord& t) { t.positionSamples = kNaN; }},
      {"noPlayState",
       [](TimeRecord& t) {
         t.playStateKnown = false;
         t.playing = false;
       }},
  };
  for (const auto& c : cases) {
    TempoTransport copy = transport;
    TimeRecord time = host.time;
    c.change(time);
    copy.update(time);
    EXPECT_EQ(copy.tempoBpm(), 140.0f) << c.name;
    EXPECT_EQ(copy.hostPosition(), 4410) << c.name;
    EXPECT_TRUE(copy.transportPlaying()) << c.name;
  }
  // Each field the record gives is taken.
  TimeRecord time = host.time;
  time.tempoBpm = 90.0;
  time.positionSamples = 99.9;
  time.playing = false;
  transport.update(time);
  EXPECT_EQ(transport.tempoBpm(), 90.0f);
  EXPECT_EQ(transport.hostPosition(), 99);
  EXPECT_FALSE(transport.transportPlaying());
  EXPECT_EQ(transport.prevHostPosition(), 4410);
  EXPECT_TRUE(transport.prevTransportPlaying());
}

// The re-alignment rule with cycleSamples 88200: the previous block and the current one,
// and the clock's position before the rule.
struct RealignCase {
  const char* name;
  // When false, prevPos and prevPlaying are unused and the transport meets its first block in its
  // initial state.
  bool hadPreviousBlock;
  double prevPos;
  bool prevPlaying;
  double pos;
  bool playing;
  std::int32_t positionBefore;
  std::int32_t expected;
};

// A moved position wins: the clock takes the remainder of position by cycle, so 100000 gives
// 100000 - 88200 = 11800 and 176417 gives 17, even if playback starts in the same block. The
// remainder keeps its sign, so -88201 gives -1. With an unmoved position, a change of play state
// restarts at 0, and no change leaves the clock alone. A new transport counts as stopped at 0,
// which is why a first block playing at 0 restarts.
const RealignCase kRealignCases[] = {
    {"firstBlockStoppedAtZeroLeavesClock", false, 0, false, 0.0, false, 777, 777},
    {"firstBlockPlayingAtZeroRestarts", false, 0, false, 0.0, true, 777, 0},
    {"startAtUnmovedPositionRestarts", true, 5000, false, 5000.0, true, 3000, 0},
    {"stopAtUnmovedPositionRestarts", true, 5000, true, 5000.0, false, 3000, 0},
    {"stoppedHostRunsFreely", true, 5000, false, 5000.0, false, 3000, 3000},
    {"movedPositionRealigns", true, 0, true, 100000.0, true, 3000, 11800},
    {"negativePositionKeepsSign", true, 0, true, -1000.0, true, 3000, -1000},
    {"startWithMovedPositionRealigns", true, 0, false, 176400.0 + 17.0, true, 3000, 17},
    {"negativeBeyondOneCycle", true, 0, true, -88201.0, true, 3000, -1},
};

class EngineRealignTest : public ::testing::TestWithParam<RealignCase> {};

TEST_P(EngineRealignTest, PutsTheClockWhereTheRuleSays) {
  const RealignCase& c = GetParam();
  TempoTransport transport;
  FakeHost host;
  if (c.hadPreviousBlock) {
    c.prevPlaying ? host.play(c.prevPos) : host.stop(c.prevPos);
    transport.update(host.time);
  }
  c.playing ? host.play(c.pos) : host.stop(c.pos);
  transport.update(host.time);
  std::int32_t position = c.positionBefore;
  transport.realign(88200, position);
  EXPECT_EQ(position, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EngineCases, EngineRealignTest, ::testing::ValuesIn(kRealignCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw
