// The filter's own tangent: the same float as the library's on every angle the filter can
// produce, and close to it everywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/OwnTangent.h"

namespace gw {
namespace {

using test::bitsOf;
using test::floatFromBits;

// The two-pole section's angle for a cutoff amount, as the filter forms it.
float filterAngle(float cutoffLevel) { return (0.32f * cutoffLevel + 0.015f) * 1.5707964f; }

// Every float between the angles of cutoff amounts 0 and 1, a superset of the angles the
// filter can form, rounds to the same float as the platform library's tangent.
TEST(EngineOwnTangentTest, MatchesTheLibraryAfterRoundingOnEveryFilterAngle) {
  const std::uint32_t first = bitsOf(filterAngle(0.0f));
  const std::uint32_t last = bitsOf(filterAngle(1.0f));
  ASSERT_LT(first, last);
  std::uint64_t mismatches = 0;
  std::uint32_t firstMismatch = 0;
  for (std::uint32_t b = first; b <= last; ++b) {
    const double angle = floatFromBits(b);
    if (static_cast<float>(ownTangent(angle)) != static_cast<float>(std::tan(angle))) {
      if (mismatches++ == 0) firstMismatch = b;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "first at angle " << floatFromBits(firstMismatch);
  EXPECT_GT(last - first, 30000000u);  // the range really is the whole filter range
}

TEST(EngineOwnTangentTest, IsCloseToTheLibraryInDoubleOverManyTurns) {
  double worstInRange = 0.0;
  double worstElsewhere = 0.0;
  for (int i = -400000; i <= 400000; ++i) {
    const double angle = i * 5.0e-5 + 1.0e-7;         // -20 .. 20 radians
    if (std::fabs(std::cos(angle)) < 1e-3) continue;  // too near a pole to compare
    const double expected = std::tan(angle);
    const double error = std::fabs(ownTangent(angle) - expected) / std::fabs(expected);
    double& worst = std::fabs(angle) <= 0.55 ? worstInRange : worstElsewhere;
    worst = std::fmax(worst, error);
  }
  EXPECT_LT(worstInRange, 3.0e-16);  // within about one unit of a double
  EXPECT_LT(worstElsewhere, 1.0e-13);
}

TEST(EngineOwnTangentTest, KeepsSignAndSymmetry) {
  for (double angle : {0.0, 1e-300, 0.02, 0.3, 0.53, 0.9, 1.5, 3.0, 100.0}) {
    EXPECT_EQ(ownTangent(-angle), -ownTangent(angle)) << angle;
  }
  EXPECT_EQ(ownTangent(0.0), 0.0);
}

TEST(EngineOwnTangentTest, GivesNaNForNonFiniteAngles) {
  EXPECT_TRUE(std::isnan(ownTangent(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(ownTangent(-std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(ownTangent(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace gw
