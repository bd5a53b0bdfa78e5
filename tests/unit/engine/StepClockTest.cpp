// The step clock: block values, step times, negative positions, the Shuffle rule and the
// wrap of a free-running position.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/StepClock.h"

namespace gw {
namespace {

struct BlockCase {
  float factor;
  float tempo;
  float rate;
  std::int32_t multiplier, beat, cycle, step, group;
};

const BlockCase kBlockCases[] = {
    {0.3f, 120.0f, 44100.0f, 4, 22050, 88200, 5512, 2},
    {0.0f, 120.0f, 44100.0f, 1, 22050, 22050, 1378, 8},
    {1.0f, 120.0f, 44100.0f, 12, 22050, 264600, 16537, 1},
    {0.5f, 120.0f, 44100.0f, 6, 22050, 132300, 8268, 1},  // 6.5 goes to the even 6
    {0.1f, 120.0f, 44100.0f, 2, 22050, 44100, 2756, 4},
    {0.2f, 120.0f, 44100.0f, 3, 22050, 66150, 4134, 4},
    {0.35f, 120.0f, 44100.0f, 5, 22050, 110250, 6890, 2},
    {0.0f, 126.0f, 48000.0f, 1, 22857, 22857, 1428, 8},
    {0.0f, 120.0f, 5.0f, 1, 2, 16, 1, 8},  // 2.5 samples per beat goes to 2
    {0.0f, 120.0f, 3.0f, 1, 2, 16, 1, 8},  // 1.5 goes to 2
    {0.0f, 120.0f, 1.0f, 1, 1, 16, 1, 8},  // half a sample per beat: steps of one sample
    {1.0f, 1.0f, 1.0f, 12, 60, 720, 45, 1},
    {1.0f, 1.0f, 768000.0f, 12, 46080000, 552960000, 34560000, 1},
    {1.0f, 1e-30f, 768000.0f, 12, 67108864, 805306368, 50331648, 1},  // longest beat
    {0.0f, 1e30f, 44100.0f, 1, 1, 16, 1, 8},                          // beats too short
    {1.0f, 3e38f, 1.0f, 12, 1, 16, 1, 1},
};

class EngineStepClockBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(EngineStepClockBlockTest, ComputesTheBlockValues) {
  const BlockCase& c = GetParam();
  StepClock clock;
  clock.beginBlock(c.factor, c.tempo, c.rate);
  EXPECT_EQ(clock.factorMultiplier(), c.multiplier);
  EXPECT_EQ(clock.beatSamples(), c.beat);
  EXPECT_EQ(clock.cycleSamples(), c.cycle);
  EXPECT_EQ(clock.stepSamples(), c.step);
  EXPECT_EQ(clock.swingGroup(), c.group);
}

INSTANTIATE_TEST_SUITE_P(EngineCases, EngineStepClockBlockTest, ::testing::ValuesIn(kBlockCases));

// The clock keeps its block values while factor, tempo and rate stay: after a block with
// the previous case's values (which differ in one or more of them) it must still compute
// each case's own, and keep them when the next block repeats them.
TEST(EngineStepClockTest, ComputesTheBlockValuesAfterABlockWithOtherValues) {
  constexpr std::size_t kCount = sizeof kBlockCases / sizeof kBlockCases[0];
  for (std::size_t i = 0; i < kCount; ++i) {
    const BlockCase& before = kBlockCases[(i + kCount - 1) % kCount];
    const BlockCase& c = kBlockCases[i];
    SCOPED_TRACE(i);
    StepClock clock;
    clock.beginBlock(before.factor, before.tempo, before.rate);
    for (int repeat = 0; repeat < 2; ++repeat) {
      clock.beginBlock(c.factor, c.tempo, c.rate);
      EXPECT_EQ(clock.factorMultiplier(), c.multiplier);
      EXPECT_EQ(clock.beatSamples(), c.beat);
      EXPECT_EQ(clock.cycleSamples(), c.cycle);
      EXPECT_EQ(clock.stepSamples(), c.step);
      EXPECT_EQ(clock.swingGroup(), c.group);
    }
  }
}

// The steps played for `samples` samples from `start`.
std::vector<int> playedSteps(StepClock& clock, std::int32_t start, int samples,
                             float shuffle = 0.0f) {
  clock.setCyclePosition(start);
  std::vector<int> steps;
  for (int i = 0; i < samples; ++i) steps.push_back(clock.advance(shuffle));
  return steps;
}

// The first sample index at or after `from` that plays `step`.
int firstSampleOf(const std::vector<int>& steps, int step, int from = 0) {
  for (int i = from; i < static_cast<int>(steps.size()); ++i) {
    if (steps[i] == step) return i;
  }
  return -1;
}

TEST(EngineStepClockTest, StepTimesAtFactor03) {
  StepClock clock;
  clock.beginBlock(0.3f, 120.0f, 44100.0f);
  const std::vector<int> steps = playedSteps(clock, 0, 100000);
  EXPECT_EQ(steps[5511], 0);
  EXPECT_EQ(firstSampleOf(steps, 1), 5512);
  EXPECT_EQ(firstSampleOf(steps, 15), 82680);
  // Running freely, the 16 steps repeat every 16 x 5512 = 88192 samples, not every 88200.
  EXPECT_EQ(firstSampleOf(steps, 0, 82680), 88192);
  EXPECT_EQ(clock.cyclePosition(), 100000);
}

struct NegativeCase {
  std::int32_t position;
  int step;
};

TEST(EngineStepClockTest, NegativePositionsCountDownThroughTheSteps) {
  const NegativeCase cases[] = {{-5512, 15}, {-5511, 0},   {-1, 0},      {5511, 0},  {5512, 1},
                                {-5513, 15}, {-11024, 14}, {-11023, 15}, {-88199, 0}};
  StepClock clock;
  clock.beginBlock(0.3f, 120.0f, 44100.0f);
  for (const NegativeCase& c : cases) {
    EXPECT_EQ(playedSteps(clock, c.position, 1)[0], c.step) << c.position;
  }
  // Counting up from -5513: step 15 for 1 sample, then step 0 for 2 x 5512 - 1 samples.
  const std::vector<int> steps = playedSteps(clock, -5513, 12000);
  EXPECT_EQ(steps[0], 15);
  EXPECT_EQ(firstSampleOf(steps, 0), 2);
  EXPECT_EQ(firstSampleOf(steps, 1), 5513 + 5512);
}

struct ShuffleCase {
  const char* name;
  float factor;
  float shuffle;
  std::vector<int> delayedSteps;  // begin `delay` samples late
  std::int32_t delay;
};

const ShuffleCase kShuffleCases[] = {
    {"halfAtX4", 0.3f, 0.5f, {1, 3, 5, 7, 9, 11, 13, 15}, 1323},
    {"fullAtX4", 0.3f, 1.0f, {1, 3, 5, 7, 9, 11, 13, 15}, 2646},
    {"shortDelayInGroupsOfEight", 0.0f, 0.25f, {4, 12}, 662},  // 661.5 goes to 662
    {"noEffectFromX6", 0.5f, 1.0f, {}, 0},
    {"noEffectAtX12", 1.0f, 1.0f, {}, 0},
    {"zeroShuffle", 0.3f, 0.0f, {}, 0},
};

class EngineShuffleTest : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(EngineShuffleTest, DelaysTheSecondHalfOfEachGroup) {
  const ShuffleCase& c = GetParam();
  StepClock clock;
  clock.beginBlock(c.factor, 120.0f, 44100.0f);
  const std::int32_t stepSamples = clock.stepSamples();
  const std::vector<int> steps = playedSteps(clock, 0, 16 * stepSamples, c.shuffle);
  for (int step = 1; step < 16; ++step) {
    bool delayed = false;
    for (int d : c.delayedSteps) delayed = delayed || d == step;
    EXPECT_EQ(firstSampleOf(steps, step), step * stepSamples + (delayed ? c.delay : 0))
        << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(EngineCases, EngineShuffleTest, ::testing::ValuesIn(kShuffleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A countdown longer than a step: at x1 (steps of 1378) Shuffle 1 gives 2646 samples. Step
// 4's slot plays step 3, step 5's slot plays 4 until the countdown ends, then 5.
TEST(EngineStepClockTest, LongShuffleDelayShiftsWholeSlots) {
  StepClock clock;
  clock.beginBlock(0.0f, 120.0f, 44100.0f);
  const std::vector<int> steps = playedSteps(clock, 0, 22050, 1.0f);
  EXPECT_EQ(steps[5511], 3);
  EXPECT_EQ(steps[5512], 3);
  EXPECT_EQ(steps[6889], 3);
  EXPECT_EQ(steps[6890], 4);
  EXPECT_EQ(steps[8157], 4);
  EXPECT_EQ(steps[8158], 5);
  EXPECT_EQ(steps[8268], 6);
  EXPECT_EQ(steps[11024], 8);  // the next group starts on time
}

TEST(EngineStepClockTest, SwingDelayRoundsTiesToEven) {
  StepClock clock;
  clock.beginBlock(0.0f, 100.0f, 44100.0f);
  clock.setCyclePosition(0);
  clock.advance(0.5f);  // a first-half sample reloads the countdown: 1102.5 gives 1102
  EXPECT_EQ(clock.swingDelay(), 1102);
}

TEST(EngineStepClockTest, TempoChangeReloadsTheCountdownWithTheSameShuffle) {
  StepClock clock;
  clock.beginBlock(0.3f, 120.0f, 44100.0f);
  clock.advance(1.0f);
  EXPECT_EQ(clock.swingDelay(), 2646);
  clock.beginBlock(0.3f, 60.0f, 44100.0f);
  clock.advance(1.0f);
  EXPECT_EQ(clock.swingDelay(), 1323);
}

// A free-running position near the 32-bit limit is wrapped by whole 16-step periods: the
// played steps are those of the unwrapped position, and the position stays positive.
TEST(EngineStepClockTest, WrapsAFreeRunningPositionWithoutChangingTheSteps) {
  StepClock clock;
  clock.beginBlock(0.3f, 120.0f, 44100.0f);
  const std::int64_t start = 2147483647LL - 30000;
  clock.setCyclePosition(static_cast<std::int32_t>(start));
  for (std::int64_t unwrapped = start; unwrapped < start + 60000; ++unwrapped) {
    const int expected = static_cast<int>((unwrapped / 5512) & 15);
    ASSERT_EQ(clock.advance(0.0f), expected) << unwrapped;
    ASSERT_GT(clock.cyclePosition(), 0);
  }
  EXPECT_EQ((static_cast<std::int64_t>(clock.cyclePosition()) - (start + 60000)) % (16 * 5512), 0);
}

// With steps of one sample the clock still counts correctly across the wrap.
TEST(EngineStepClockTest, WrapsWithTheShortestSteps) {
  StepClock clock;
  clock.beginBlock(0.0f, 1e30f, 44100.0f);
  ASSERT_EQ(clock.stepSamples(), 1);
  const std::int64_t start = 2147483647LL - 100;
  clock.setCyclePosition(static_cast<std::int32_t>(start));
  for (std::int64_t unwrapped = start; unwrapped < start + 300; ++unwrapped) {
    ASSERT_EQ(clock.advance(0.0f), static_cast<int>(unwrapped & 15)) << unwrapped;
  }
}

}  // namespace
}  // namespace gw
