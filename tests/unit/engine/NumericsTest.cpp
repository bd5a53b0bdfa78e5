// The small numeric helpers whose exact behaviour the sound depends on.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/FloatBits.h"
#include "engine/Lanes.h"
#include "engine/Rounding.h"
#include "engine/UnitRange.h"

namespace gw {
namespace {

using test::bitsOf;
using test::floatFromBits;

struct RoundingCase {
  float value;
  std::int32_t expected;
};

// Ties go to the even neighbour: 1102.5 gives 1102, 1103.5 gives 1104. The floats on either side
// of 0.5 catch rounding done by adding 0.5 and cutting off, since 0.49999997f + 0.5f is already
// 1.0f in float arithmetic. 8388607.5 is the largest float that still has a fraction.
const RoundingCase kRoundingCases[] = {
    {0.5f, 0},
    {1.5f, 2},
    {2.5f, 2},
    {6.5f, 6},
    {1102.5f, 1102},
    {1103.5f, 1104},
    {22050.0f, 22050},
    {0.49999997f, 0},
    {0.50000006f, 1},
    {-0.5f, 0},
    {-1.5f, -2},
    {-2.5f, -2},
    {-2.6f, -3},
    {-0.4f, 0},
    {8388607.5f, 8388608},
    {16777217.0f, 16777216},  // above 2^24 every float is an integer already
    {1073741824.0f, 1073741824},
};

class EngineRoundHalfEvenTest : public ::testing::TestWithParam<int> {};

// The same answers in every rounding mode a host might leave behind.
TEST_P(EngineRoundHalfEvenTest, TiesGoToEvenInEveryRoundingMode) {
  const int mode = GetParam();
  // The mode belongs to the thread and would leak into later tests, so it is put back at the end.
  // The checks in the loop are EXPECTs for that reason: a failing ASSERT would return before the
  // restore.
  const int saved = std::fegetround();
  ASSERT_EQ(std::fesetround(mode), 0);
  for (const RoundingCase& c : kRoundingCases) {
    volatile float value = c.value;  // keep the computation at run time
    EXPECT_EQ(roundHalfEven(value), c.expected) << c.value;
  }
  std::fesetround(saved);
}

// A conversion that followed the current mode would fail here: FE_UPWARD turns 2.5 into 3, and
// FE_TOWARDZERO turns -2.6 into -2.
INSTANTIATE_TEST_SUITE_P(EngineModes, EngineRoundHalfEvenTest,
                         ::testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO));

// Zeros are compared by bits because -0.0f == 0.0f would hide a kept sign. 0x807fffff is the
// negative subnormal next to -smallestNormal, so the two mark both sides of the limit.
TEST(EngineFlushDenormalTest, OnlyZerosAndSubnormalsBecomePositiveZero) {
  const float smallestNormal = std::numeric_limits<float>::min();
  EXPECT_EQ(bitsOf(flushDenormal(-0.0f)), 0u);
  EXPECT_EQ(bitsOf(flushDenormal(floatFromBits(0x00000001u))), 0u);
  EXPECT_EQ(bitsOf(flushDenormal(floatFromBits(0x807fffffu))), 0u);
  EXPECT_EQ(bitsOf(flushDenormal(smallestNormal)), bitsOf(smallestNormal));
  EXPECT_EQ(bitsOf(flushDenormal(-smallestNormal)), bitsOf(-smallestNormal));
  EXPECT_EQ(flushDenormal(0.25f), 0.25f);
  EXPECT_EQ(flushDenormal(-std::numeric_limits<float>::infinity()),
            -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(flushDenormal(std::numeric_limits<float>::quiet_NaN())));
}

// The largest finite floats and the smallest subnormal must pass; the next value above max() is
// infinity.
TEST(EngineIsFiniteTest, RejectsInfinitiesAndNaN) {
  EXPECT_TRUE(isFinite(std::numeric_limits<float>::max()));
  EXPECT_TRUE(isFinite(-std::numeric_limits<float>::max()));
  EXPECT_TRUE(isFinite(floatFromBits(0x00000001u)));
  EXPECT_FALSE(isFinite(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(isFinite(-std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(isFinite(std::numeric_limits<float>::quiet_NaN()));
}

// Unlike flushDenormal, the clamp leaves -0 and the subnormal 1e-40f as they are. Values below the
// range and NaN become +0 exactly, which the bit comparison tells apart from -0.
TEST(EngineClampUnitTest, PassesTheUnitRangeBitForBitAndLimitsTheRest) {
  for (float v : {0.0f, -0.0f, 0.3f, 1.0f, 0.99999994f, 1e-40f}) {
    EXPECT_EQ(bitsOf(clampUnit(v)), bitsOf(v)) << v;
  }
  EXPECT_EQ(clampUnit(1.5f), 1.0f);
  EXPECT_EQ(clampUnit(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(bitsOf(clampUnit(-0.1f)), 0u);
  EXPECT_EQ(bitsOf(clampUnit(-std::numeric_limits<float>::infinity())), 0u);
  EXPECT_EQ(bitsOf(clampUnit(std::numeric_limits<float>::quiet_NaN())), 0u);
}

// The wet limit keeps NaN (with its payload), -0 and everything within -1..1 bit for bit, in
// a float and in each lane of a pair alike.
TEST(EngineLimitToPlusMinusOneTest, LimitsOnlyWhatLiesBeyondOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = floatFromBits(0x7fc01234u);
  // 1.0000001f is the first float above 1 and 0.99999994f the last below it, so the limit is
  // pinned to the exact step.
  const struct {
    float in, out;
  } cases[] = {{0.0f, 0.0f},       {-0.0f, -0.0f},       {0.5f, 0.5f},
               {1.0f, 1.0f},       {-1.0f, -1.0f},       {0.99999994f, 0.99999994f},
               {1.0000001f, 1.0f}, {-1.0000001f, -1.0f}, {1e-40f, 1e-40f},
               {3e38f, 1.0f},      {inf, 1.0f},          {-inf, -1.0f},
               {nan, nan},         {-nan, -nan}};
  for (const auto& c : cases) {
    // Bits again, because NaN never equals itself and -0 equals 0 in a float comparison.
    EXPECT_EQ(bitsOf(limitToPlusMinusOne(c.in)), bitsOf(c.out)) << c.in;
    // The lanes carry opposite signs, so each must be limited on its own: 3e38 and -3e38 have to
    // give 1 and -1. The second lane is measured against the scalar overload.
    const FloatPair pair = limitToPlusMinusOne(FloatPair(c.in, -c.in));
    EXPECT_EQ(bitsOf(pair.lane(0)), bitsOf(c.out)) << c.in;
    EXPECT_EQ(bitsOf(pair.lane(1)), bitsOf(limitToPlusMinusOne(-c.in))) << c.in;
  }
}

}  // namespace
}  // namespace gw
