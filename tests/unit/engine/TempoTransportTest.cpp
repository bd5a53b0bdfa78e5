// Tempo sources, song position and play state, and the re-alignment rule of the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/TempoTransport.h"

namespace gw {
namespace {

using test::FakeHost;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What the host answers in one block.
struct BlockAnswer {
  // Whether the host returns a time record in this block. When false, the other record values have
  // no effect, as in tempoAtWhenNoRecord.
  bool record;
  bool tempoValid;
  double tempo;
  // The tempo in ten-thousandths of a BPM: 1200000 is 120 BPM and 1234567 is 123.4567.
  std::intptr_t tempoAt;
};

// The blocks run in order through one transport, and the tempo is compared after the last of them.
// A two-block case therefore shows what survives from the first block.
struct TempoCase {
  const char* name;
  HostCapabilities caps;
  std::vector<BlockAnswer> blocks;
  float expectedTempo;
};

// The first flag lets the transport read the time record, the second lets it ask for the tempo at
// a position. The third, clear in these four, holds the song position at 0.
constexpr HostCapabilities kTimeInfo{true, false, false};
constexpr HostCapabilities kTempoAt{false, true, false};
constexpr HostCapabilities kBoth{true, true, false};
constexpr HostCapabilities kNeither{false, false, false};

// 126 is the tempo of a transport that has not yet seen a usable one. A record takes precedence
// even when its tempo flag is clear: flagClearWithRecordDoesNotAskTempoAt expects 126, not the 120
// that the other source would give. 1e300 and 1e-300 are finite and positive as doubles but become
// infinity and zero as floats, while 1e30 still fits.
const TempoCase kTempoCases[] = {
    {"validRecord", kTimeInfo, {{true, true, 140.0, 0}}, 140.0f},
    {"recordWithoutFlagInFirstBlock", kTimeInfo, {{true, false, 140.0, 0}}, 126.0f},
    {"recordWithoutFlagKeepsPrevious",
     kTimeInfo,
     {{true, true, 140.0, 0}, {true, false, 90.0, 0}},
     140.0f},
    {"tempoAtOnly", kTempoAt, {{true, true, 140.0, 1200000}}, 120.0f},
    {"tempoAtWhenNoRecord", kBoth, {{false, false, 0.0, 1200000}}, 120.0f},
    {"recordWinsOverTempoAt", kBoth, {{true, true, 140.0, 1200000}}, 140.0f},
    {"flagClearWithRecordDoesNotAskTempoAt", kBoth, {{true, false, 140.0, 1200000}}, 126.0f},
    {"neither", kNeither, {{true, true, 140.0, 1200000}}, 126.0f},
    {"neitherAfterUsableTempo", kNeither, {{true, true, 140.0, 0}, {true, true, 90.0, 0}}, 126.0f},
    {"tempoAtFraction", kTempoAt, {{false, false, 0.0, 1234567}}, 123.4567f},
    // Unusable tempos are ignored: the last usable one stays.
    {"zeroTempo", kTimeInfo, {{true, true, 140.0, 0}, {true, true, 0.0, 0}}, 140.0f},
    {"negativeTempo", kTimeInfo, {{true, true, 140.0, 0}, {true, true, -120.0, 0}}, 140.0f},
    {"nanTempo", kTimeInfo, {{true, true, 140.0, 0}, {true, true, kNaN, 0}}, 140.0f},
    {"infiniteTempo", kTimeInfo, {{true, true, 140.0, 0}, {true, true, kInf, 0}}, 140.0f},
    {"tempoBeyondFloat", kTimeInfo, {{true, true, 140.0, 0}, {true, true, 1e300, 0}}, 140.0f},
    {"tempoBelowFloat", kTimeInfo, {{true, true, 140.0, 0}, {true, true, 1e-300, 0}}, 140.0f},
    {"zeroTempoAt", kTempoAt, {{false, false, 0.0, 0}}, 126.0f},
    {"negativeTempoAt", kTempoAt, {{false, false, 0.0, -1200000}}, 126.0f},
    {"hugeButFiniteTempoIsUsable", kTimeInfo, {{true, true, 1e30, 0}}, 1e30f},
};

class EngineTempoSourceTest : public ::testing::TestWithParam<TempoCase> {};

TEST_P(EngineTempoSourceTest, TakesTheTempoFromTheRightSource) {
  const TempoCase& c = GetParam();
  TempoTransport transport;
  FakeHost host;
  for (const BlockAnswer& block : c.blocks) {
    host.hasRecord = block.record;
    host.time.tempo = block.tempo;
    host.time.flags = block.tempoValid ? kTimeFlagTempoValid : 0;
    host.tempoAtAnswer = block.tempoAt;
    transport.update(c.caps, host);
  }
  // An exact comparison, so the transport's conversion to float must give the same bits as the
  // literal in the table.
  EXPECT_EQ(transport.tempoBpm(), c.expectedTempo);
  // Cases that read the tempo from the record may never ask for it by position, so there is no
  // position to check in them.
  if (host.tempoAtCount > 0) {
    EXPECT_EQ(host.lastTempoAtPosition, 1);  // the tempo at sample position 1
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EngineCases, EngineTempoSourceTest, ::testing::ValuesIn(kTempoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On x86-64 the tempo-at answer is 64 bits wide. One beyond the 32 bits of the answer is no
// tempo: the last usable tempo stays, whatever its low half says; the largest 32-bit answer
// still counts.
TEST(EngineTempoTransportTest, TempoAtAnswerBeyond32BitsIsNoTempo) {
  // With a 32-bit intptr_t the cast below would cut 2^32 + 1400000 down to 1400000, an ordinary
  // 140 BPM.
  if (sizeof(std::intptr_t) < 8) GTEST_SKIP() << "the answer is 32 bits wide here";
  constexpr std::int64_t k2p32 = std::int64_t{1} << 32;
  // The answers are held as 64-bit integers because this table must compile on 32-bit targets too,
  // where the test is skipped only at run time. The first two have 1400000 as their low half, so a
  // truncating transport would report 140 instead of 120.
  const struct {
    std::int64_t answer;
    float expected;
  } cases[] = {
      {k2p32 + 1400000, 120.0f},
      {-k2p32 + 1400000, 120.0f},
      {k2p32, 120.0f},
      {std::int64_t{2147483647} + 1, 120.0f},
      {std::numeric_limits<std::int64_t>::max(), 120.0f},
      {std::numeric_limits<std::int64_t>::min(), 120.0f},
      {2147483647, 2147483647.0f / 10000.0f},
  };
  for (const auto& c : cases) {
    TempoTransport transport;
    FakeHost host;
    host.hasRecord = false;
    host.tempoAtAnswer = 1200000;
    // Sets 120 BPM as the last usable tempo; finding 120 after the second update means that the
    // wide answer was ignored.
    transport.update(kTempoAt, host);
    host.tempoAtAnswer = static_cast<std::intptr_t>(c.answer);
    transport.update(kTempoAt, host);
    EXPECT_EQ(transport.tempoBpm(), c.expected) << "answer " << c.answer;
  }
}

struct PositionCase {
  const char* name;
  double samplePos;
  std::int32_t expected;
};

// Conversion drops the fraction toward zero: -1000.7 gives -1000, where rounding down would give
// -1001. Values outside the 32-bit range stop at its ends. NaN has no integer value, so the 77 of
// the block before stays.
const PositionCase kPositionCases[] = {
    {"truncatesUp", 1000.9, 1000},
    {"truncatesTowardZero", -0.5, 0},
    {"negative", -1000.7, -1000},
    {"largest", 2147483647.0, 2147483647},
    {"beyondRangeSaturates", 3.0e9, 2147483647},
    {"belowRangeSaturates", -3.0e9, -2147483647 - 1},
    {"nanKeepsPrevious", kNaN, 77},
};

class EngineHostPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(EngineHostPositionTest, TruncatesTheSongPosition) {
  TempoTransport transport;
  FakeHost host;
  host.stop(77.0);
  transport.update(kTimeInfo, host);
  host.time.samplePos = GetParam().samplePos;
  transport.update(kTimeInfo, host);
  EXPECT_EQ(transport.hostPosition(), GetParam().expected);
  // Each update first moves the current position into the previous one, so this is 77 whatever the
  // second block reports.
  EXPECT_EQ(transport.prevHostPosition(), 77);
}

INSTANTIATE_TEST_SUITE_P(EngineCases, EngineHostPositionTest, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineTempoTransportTest, BuzzHostNeverMovesButReportsPlayState) {
  TempoTransport transport;
  FakeHost host;
  host.play(5000.0);
  // With the third flag set, the 5000 in the record is ignored but its play state is still taken.
  transport.update({true, false, true}, host);
  EXPECT_EQ(transport.hostPosition(), 0);
  EXPECT_TRUE(transport.transportPlaying());
}

// A host that returns no record: position and play state keep their values, so the
// position looks unmoved and the clock runs on freely.
TEST(EngineTempoTransportTest, MissingRecordKeepsPositionAndPlayState) {
  TempoTransport transport;
  FakeHost host;
  host.play(4410.0);
  transport.update(kTimeInfo, host);
  host.hasRecord = false;
  transport.update(kTimeInfo, host);
  EXPECT_EQ(transport.hostPosition(), 4410);
  // The previous values catch up with the current ones even without a record. Otherwise the start
  // seen in the first block would look like a new one and restart the clock.
  EXPECT_EQ(transport.prevHostPosition(), 4410);
  EXPECT_TRUE(transport.transportPlaying());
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
    transport.update(kTimeInfo, host);
  }
  c.playing ? host.play(c.pos) : host.stop(c.pos);
  transport.update(kTimeInfo, host);
  std::int32_t position = c.positionBefore;
  // The clock's position is passed by reference and changed in place. The call comes after update,
  // since the rule compares the two latest blocks.
  transport.realign(88200, position);
  EXPECT_EQ(position, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EngineCases, EngineRealignTest, ::testing::ValuesIn(kRealignCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw
