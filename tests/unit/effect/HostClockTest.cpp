// The VST 2 host's time answers as the engine's time record: the tempo sources, the Buzz
// quirk and a missing record, read through the engine's transport as a block reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/TempoTransport.h"
#include "vst2/HostClock.h"

namespace gw {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kFlagTransportPlaying = 0x2;
constexpr std::int32_t kFlagPpqPosValid = 0x200;
constexpr std::int32_t kFlagTempoValid = 0x400;

// A host clock whose answers the test sets; counts how often it is asked.
class FakeHost : public HostTimeSource {
 public:
  bool hasRecord = true;
  HostTime time{0.0, 0.0, 120.0, kFlagTempoValid};
  std::intptr_t tempoAtAnswer = 0;
  int fetchCount = 0;
  int tempoAtCount = 0;
  std::int32_t lastTempoAtPosition = -1;

  bool fetchTime(HostTime& out) override {
    ++fetchCount;
    if (hasRecord) out = time;
    return hasRecord;
  }
  std::intptr_t tempoAt(std::int32_t samplePosition) override {
    ++tempoAtCount;
    lastTempoAtPosition = samplePosition;
    return tempoAtAnswer;
  }

  void play(double position) {
    time.samplePos = position;
    time.flags |= kFlagTransportPlaying;
  }
  void stop(double position) {
    time.samplePos = position;
    time.flags &= ~kFlagTransportPlaying;
  }
};

// One block's queries, read by the transport as the engine reads them.
void runBlock(TempoTransport& transport, const HostCapabilities& caps, FakeHost& host) {
  transport.update(readHostTime(caps, host, 44100.0f));
}

// What the host answers in one block.
struct BlockAnswer {
  bool record;
  bool tempoValid;
  double tempo;
  std::intptr_t tempoAt;
};

struct TempoCase {
  const char* name;
  HostCapabilities caps;
  std::vector<BlockAnswer> blocks;
  float expectedTempo;
};

constexpr HostCapabilities kTimeInfo{true, false, false};
constexpr HostCapabilities kTempoAt{false, true, false};
constexpr HostCapabilities kBoth{true, true, false};
constexpr HostCapabilities kNeither{false, false, false};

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

class HostClockTempoSourceTest : public ::testing::TestWithParam<TempoCase> {};

TEST_P(HostClockTempoSourceTest, TakesTheTempoFromTheRightSource) {
  const TempoCase& c = GetParam();
  TempoTransport transport;
  FakeHost host;
  for (const BlockAnswer& block : c.blocks) {
    host.hasRecord = block.record;
    host.time.tempo = block.tempo;
    host.time.flags = block.tempoValid ? kFlagTempoValid : 0;
    host.tempoAtAnswer = block.tempoAt;
    runBlock(transport, c.caps, host);
  }
  EXPECT_EQ(transport.tempoBpm(), c.expectedTempo);
  if (host.tempoAtCount > 0) {
    EXPECT_EQ(host.lastTempoAtPosition, 1);  // the tempo at sample position 1
  }
}

INSTANTIATE_TEST_SUITE_P(HostClockCases, HostClockTempoSourceTest, ::testing::ValuesIn(kTempoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On x86-64 the tempo-at answer is 64 bits wide. One beyond the 32 bits of the answer is no
// tempo: the last usable tempo stays, whatever its low half says; the largest 32-bit answer
// still counts.
TEST(HostClockTest, TempoAtAnswerBeyond32BitsIsNoTempo) {
  if (sizeof(std::intptr_t) < 8) GTEST_SKIP() << "the answer is 32 bits wide here";
  constexpr std::int64_t k2p32 = std::int64_t{1} << 32;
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
    runBlock(transport, kTempoAt, host);
    host.tempoAtAnswer = static_cast<std::intptr_t>(c.answer);
    runBlock(transport, kTempoAt, host);
    EXPECT_EQ(transport.tempoBpm(), c.expected) << "answer " << c.answer;
  }
}

struct PositionCase {
  const char* name;
  double samplePos;
  std::int32_t expected;
};

const PositionCase kPositionCases[] = {
    {"truncatesUp", 1000.9, 1000},
    {"truncatesTowardZero", -0.5, 0},
    {"negative", -1000.7, -1000},
    {"largest", 2147483647.0, 2147483647},
    {"beyondRangeSaturates", 3.0e9, 2147483647},
    {"belowRangeSaturates", -3.0e9, -2147483647 - 1},
    {"nanKeepsPrevious", kNaN, 77},
};

class HostClockPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(HostClockPositionTest, TruncatesTheSongPosition) {
  TempoTransport transport;
  FakeHost host;
  host.stop(77.0);
  runBlock(transport, kTimeInfo, host);
  host.time.samplePos = GetParam().samplePos;
  runBlock(transport, kTimeInfo, host);
  EXPECT_EQ(transport.hostPosition(), GetParam().expected);
  EXPECT_EQ(transport.prevHostPosition(), 77);
}

INSTANTIATE_TEST_SUITE_P(HostClockCases, HostClockPositionTest, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostClockTest, BuzzHostNeverMovesButReportsPlayState) {
  TempoTransport transport;
  FakeHost host;
  host.play(5000.0);
  runBlock(transport, {true, false, true}, host);
  EXPECT_EQ(transport.hostPosition(), 0);
  EXPECT_TRUE(transport.transportPlaying());
}

// A host that returns no record: position and play state keep their values, so the
// position looks unmoved and the clock runs on freely.
TEST(HostClockTest, MissingRecordKeepsPositionAndPlayState) {
  TempoTransport transport;
  FakeHost host;
  host.play(4410.0);
  runBlock(transport, kTimeInfo, host);
  host.hasRecord = false;
  runBlock(transport, kTimeInfo, host);
  EXPECT_EQ(transport.hostPosition(), 4410);
  EXPECT_EQ(transport.prevHostPosition(), 4410);
  EXPECT_TRUE(transport.transportPlaying());
  EXPECT_TRUE(transport.prevTransportPlaying());
}

// Each block asks for the time record once, with or without samples to process; the
// quarter-note position comes along only when the host flags it.
TEST(HostClockTest, FillsTheRecordFromOneTimeQuery) {
  FakeHost host;
  host.time = {4410.5, 2.25, 140.0, kFlagTempoValid | kFlagTransportPlaying | kFlagPpqPosValid};
  TimeRecord record = readHostTime(kTimeInfo, host, 48000.0f);
  EXPECT_EQ(host.fetchCount, 1);
  EXPECT_EQ(host.tempoAtCount, 0);
  EXPECT_TRUE(record.playStateKnown && record.playing && record.positionKnown);
  EXPECT_EQ(record.positionSamples, 4410.5);
  EXPECT_TRUE(record.beatsKnown);
  EXPECT_EQ(record.positionBeats, 2.25);
  EXPECT_TRUE(record.tempoKnown);
  EXPECT_EQ(record.tempoBpm, 140.0);
  EXPECT_EQ(record.sampleRate, 48000.0);
  host.time.flags &= ~kFlagPpqPosValid;
  record = readHostTime(kTimeInfo, host, 48000.0f);
  EXPECT_FALSE(record.beatsKnown);
  EXPECT_EQ(host.fetchCount, 2);
}

}  // namespace
}  // namespace gw
