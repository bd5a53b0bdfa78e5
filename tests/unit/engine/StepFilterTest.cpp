// The step filter: type table, golden outputs of every type, the coefficient cache, the
// family switch, the documented gains, subnormal-free tails and recovery from NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/StepFilter.h"

namespace gw {
namespace {

using test::bitsOf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSmoothStep0 = (1.01f - 0.0f) * 0.004f;  // Smooth 0
constexpr float kJump = 2.0f;                            // levels land on their targets

struct TypeCase {
  float filter;
  FilterType type;
};

TEST(EngineFilterTypeTest, ThresholdsBelongToTheRangeAbove) {
  const TypeCase cases[] = {
      {0.8f, FilterType::kLowPass1},
      {0.6f, FilterType::kHighPass1},
      {0.4f, FilterType::kLowPass2},
      {0.2f, FilterType::kHighPass2},
      {0.19f, FilterType::kBand},
      {1.0f, FilterType::kLowPass1},
      {0.0f, FilterType::kBand},
      {0.79999995f, FilterType::kHighPass1},
      {0.59999996f, FilterType::kLowPass2},
      {0.39999998f, FilterType::kHighPass2},
      {0.19999999f, FilterType::kBand},
      {kNaN, FilterType::kBand},
      {-1.0f, FilterType::kBand},
      {7.0f, FilterType::kLowPass1},
  };
  for (const TypeCase& c : cases) EXPECT_EQ(filterTypeFor(c.filter), c.type) << c.filter;
}

// The engine's per-type loop asks selectsType; it must agree with filterTypeFor.
TEST(EngineFilterTypeTest, SelectsTypeAgreesWithTheTypeTable) {
  std::vector<float> values = {kNaN, kInf, -kInf, -0.0f};
  for (int i = -100; i <= 1100; ++i) values.push_back(i / 1000.0f);
  for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
    values.push_back(std::nextafter(t, 0.0f));
    values.push_back(std::nextafter(t, 1.0f));
  }
  for (float v : values) {
    const FilterType type = filterTypeFor(v);
    EXPECT_EQ(selectsType<FilterType::kLowPass1>(v), type == FilterType::kLowPass1) << v;
    EXPECT_EQ(selectsType<FilterType::kHighPass1>(v), type == FilterType::kHighPass1) << v;
    EXPECT_EQ(selectsType<FilterType::kLowPass2>(v), type == FilterType::kLowPass2) << v;
    EXPECT_EQ(selectsType<FilterType::kHighPass2>(v), type == FilterType::kHighPass2) << v;
    EXPECT_EQ(selectsType<FilterType::kBand>(v), type == FilterType::kBand) << v;
  }
}

// The input and targets of the golden scenario (the reference model in
// reference/filter_reference.py builds the same ones).
float goldenInput(int i) { return static_cast<float>(((i * 37) % 101) / 50.0 - 1.0); }
constexpr float kGoldenCutoffs[] = {0.9f, 0.2f, 1.0f, 0.55f};  // a new pair every 150 samples
constexpr float kGoldenRezAmounts[] = {0.1f, 0.8f, 0.45f, 1.0f};
float goldenCutoffTarget(int i) { return kGoldenCutoffs[i / 150]; }
float goldenRezTarget(int i) { return kGoldenRezAmounts[i / 150] * 0.92f + 0.08f; }
constexpr float kGoldenSmoothStep = (1.01f - 0.25f) * 0.004f;
constexpr int kGoldenSamples = 600;

template <bool kRecomputeAlways = false>
std::vector<float> renderGolden(float filterValue) {
  StepFilter filter;
  std::vector<float> out;
  const FilterType type = filterTypeFor(filterValue);
  filter.selectFamily(type);
  for (int i = 0; i < kGoldenSamples; ++i) {
    const float x = goldenInput(i);
    const float c = goldenCutoffTarget(i), r = goldenRezTarget(i);
    switch (type) {
      case FilterType::kLowPass1:
        out.push_back(
            filter.process<FilterType::kLowPass1, kRecomputeAlways>(x, c, r, kGoldenSmoothStep));
        break;
      case FilterType::kHighPass1:
        out.push_back(
            filter.process<FilterType::kHighPass1, kRecomputeAlways>(x, c, r, kGoldenSmoothStep));
        break;
      case FilterType::kLowPass2:
        out.push_back(
            filter.process<FilterType::kLowPass2, kRecomputeAlways>(x, c, r, kGoldenSmoothStep));
        break;
      case FilterType::kHighPass2:
        out.push_back(
            filter.process<FilterType::kHighPass2, kRecomputeAlways>(x, c, r, kGoldenSmoothStep));
        break;
      case FilterType::kBand:
        out.push_back(
            filter.process<FilterType::kBand, kRecomputeAlways>(x, c, r, kGoldenSmoothStep));
        break;
    }
  }
  return out;
}

struct GoldenCase {
  const char* name;
  float filter;
  std::uint32_t expected[7];
};

constexpr int kGoldenPicks[7] = {10, 149, 151, 299, 300, 420, 599};

// From the independent float model (reference/filter_reference.py).
const GoldenCase kGoldenCases[] = {
    {"LP1",
     0.9f,
     {0xbca622a9u, 0xbd0c0d1cu, 0x3e48b71bu, 0x3d8f993du, 0x3d179994u, 0xbe9b8b3eu, 0x3dff4cf0u}},
    {"HP1",
     0.7f,
     {0x3eb876a6u, 0x3e5b5533u, 0xbf0e56bdu, 0x3c21ee68u, 0x3f4871ecu, 0x3f859b22u, 0xbe7a87c0u}},
    {"LP2",
     0.5f,
     {0xbac1de53u, 0xbba5d7f2u, 0x3df51a51u, 0x3cc0df12u, 0x3c63e60au, 0x3d55bdd9u, 0xbea5ddacu}},
    {"HP2",
     0.3f,
     {0x3eaee6ffu, 0x3e64dcf8u, 0xbf013d69u, 0x3ab17400u, 0x3f430229u, 0x3f40c83du, 0x3ef05cd2u}},
    {"band",
     0.1f,
     {0xbc665396u, 0x3e67ee59u, 0x3e4cc3b6u, 0xbd61ebb6u, 0xbd9b13f9u, 0x3e0a5b2eu, 0xbea73df3u}},
};

class EngineFilterGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(EngineFilterGoldenTest, MatchesTheReferenceModelBitForBit) {
  const std::vector<float> out = renderGolden(GetParam().filter);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(bitsOf(out[kGoldenPicks[k]]), GetParam().expected[k])
        << "sample " << kGoldenPicks[k] << " = " << out[kGoldenPicks[k]];
  }
}

// Computing the coefficients only after a level changed gives the same bits as computing
// them for every sample, while the levels slew and while they stand still.
TEST_P(EngineFilterGoldenTest, CachedCoefficientsGiveTheSameBits) {
  const std::vector<float> cached = renderGolden<false>(GetParam().filter);
  const std::vector<float> recomputed = renderGolden<true>(GetParam().filter);
  for (int i = 0; i < kGoldenSamples; ++i) {
    ASSERT_EQ(bitsOf(cached[i]), bitsOf(recomputed[i])) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EngineTypes, EngineFilterGoldenTest, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Drives one filter through the run-time type dispatch.
struct FilterRig {
  StepFilter filter;
  float run(float x, float filterValue, float cutoff = 1.0f, float rez = 0.08f,
            float smoothStep = kJump) {
    return filter.process(x, cutoff, rez, filterValue, smoothStep);
  }
  float runConstant(float x, int samples, float filterValue) {
    float y = 0.0f;
    for (int i = 0; i < samples; ++i) y = run(x, filterValue);
    return y;
  }
};

TEST(EngineStepFilterTest, LowPass1PassesDcAtAbout0964AndHighPass1KeepsTheRest) {
  FilterRig lp;
  const float lowPassed = lp.runConstant(1.0f, 20000, 0.9f);
  EXPECT_NEAR(lowPassed, 0.964f, 0.0005f);
  FilterRig hp;
  const float highPassed = hp.runConstant(1.0f, 20000, 0.7f);
  EXPECT_NEAR(highPassed, 0.036f, 0.0005f);
  EXPECT_EQ(highPassed, 1.0f - lowPassed);
}

TEST(EngineStepFilterTest, CutoffReachesItsTargetAfter248SamplesAtSmooth0) {
  StepFilter filter;
  filter.selectFamily(FilterType::kLowPass1);
  for (int i = 1; i <= 248; ++i) {
    filter.process<FilterType::kLowPass1>(0.0f, 1.0f, 0.08f, kSmoothStep0);
    if (i == 247) {
      EXPECT_LT(filter.cutoffLevel(), 1.0f);
    }
  }
  EXPECT_EQ(filter.cutoffLevel(), 1.0f);
  EXPECT_EQ(filter.rezLevel(), 0.08f);
}

TEST(EngineStepFilterTest, SwitchWithinTheTwoPoleFamilyKeepsItsMemory) {
  FilterRig switched, continuous;
  for (int i = 0; i < 300; ++i) {
    switched.run(goldenInput(i), 0.9f);
    continuous.run(goldenInput(i), 0.9f);
  }
  const float x = goldenInput(300);
  EXPECT_EQ(bitsOf(switched.run(x, 0.7f)), bitsOf(x - continuous.run(x, 0.9f)));
  EXPECT_EQ(switched.filter.filterFamily(), kTwoPoleFamily);
}

TEST(EngineStepFilterTest, SwitchToTheLadderStartsFromClearedMemory) {
  FilterRig switched, fresh;
  for (int i = 0; i < 300; ++i) switched.run(goldenInput(i), 0.7f);
  const float x = goldenInput(300);
  EXPECT_EQ(bitsOf(switched.run(x, 0.5f, 0.6f, 0.5f)), bitsOf(fresh.run(x, 0.5f, 0.6f, 0.5f)));
  EXPECT_EQ(switched.filter.filterFamily(), kLadderFamily);
  // The two-pole memory was cleared too, so coming back starts it from zero as well.
  EXPECT_EQ(switched.filter.twoPoleMemory().y1, 0.0f);
  EXPECT_EQ(switched.filter.twoPoleMemory().x1, 0.0f);
}

TEST(EngineStepFilterTest, SwitchWithinTheLadderFamilyKeepsItsMemory) {
  FilterRig switched, continuous;
  for (int i = 0; i < 300; ++i) {
    switched.run(goldenInput(i), 0.5f, 0.7f, 0.6f);
    continuous.run(goldenInput(i), 0.5f, 0.7f, 0.6f);
  }
  const float x = goldenInput(300);
  const float band = switched.run(x, 0.1f, 0.7f, 0.6f);
  continuous.run(x, 0.5f, 0.7f, 0.6f);
  const LadderMemory& m = continuous.filter.ladderMemory();
  EXPECT_EQ(bitsOf(band), bitsOf(3.0f * (m.stage3 - m.stage4)));
}

bool isSubnormal(float v) { return v != 0.0f && std::fabs(v) < std::numeric_limits<float>::min(); }

class EngineFilterTailTest : public ::testing::TestWithParam<float> {};

// An impulse, then a long silence: the memories never hold a subnormal number, so the
// recursions never slow down. "HP2" and "band" output a difference of two stages, which is
// not flushed and may be subnormal in a handful of samples while both stages are tiny (while
// the memories stay normal); after that the output is exact zero.
TEST_P(EngineFilterTailTest, ImpulseTailNeverHoldsSubnormals) {
  FilterRig rig;
  int subnormalOutputs = 0;
  float last = 1.0f;
  for (int i = 0; i < 200000; ++i) {
    last = rig.run(i == 0 ? 1.0f : 0.0f, GetParam(), 0.3f, 0.9f);
    subnormalOutputs += isSubnormal(last);
    const TwoPoleMemory& t = rig.filter.twoPoleMemory();
    const LadderMemory& l = rig.filter.ladderMemory();
    for (float v : {t.x1, t.x2, t.y1, t.y2, l.prevInput, l.stage1, l.stage2, l.stage3, l.stage4}) {
      ASSERT_FALSE(isSubnormal(v)) << "sample " << i;
    }
  }
  EXPECT_LE(subnormalOutputs, 32);
  EXPECT_EQ(last, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EngineTypes, EngineFilterTailTest,
                         ::testing::Values(0.9f, 0.7f, 0.5f, 0.3f, 0.1f));

class EngineFilterRecoveryTest : public ::testing::TestWithParam<float> {};

// A NaN or infinite input clears the memories and counts as 0 at the filter's output; from
// the next finite sample the filter runs as if it had just been reset.
TEST_P(EngineFilterRecoveryTest, NonFiniteInputRestartsFromClearedMemory) {
  for (float poison : {kNaN, kInf, -kInf}) {
    FilterRig rig, fresh;
    for (int i = 0; i < 200; ++i) rig.run(goldenInput(i), GetParam(), 0.6f, 0.7f);
    EXPECT_EQ(bitsOf(rig.run(poison, GetParam(), 0.6f, 0.7f)), 0u);
    fresh.run(0.0f, GetParam(), 0.6f, 0.7f);  // same levels, memories zero
    fresh.filter.resetState();
    for (int i = 200; i < 400; ++i) {
      const float x = goldenInput(i);
      ASSERT_EQ(bitsOf(rig.run(x, GetParam(), 0.6f, 0.7f)),
                bitsOf(fresh.run(x, GetParam(), 0.6f, 0.7f)))
          << "sample " << i;
    }
  }
}

// Finite input at the edge of the float range, with full resonance: whatever the recursion
// does, only finite values come out.
TEST_P(EngineFilterRecoveryTest, HugeFiniteInputGivesOnlyFiniteOutput) {
  FilterRig rig;
  for (int i = 0; i < 5000; ++i) {
    const float x = (i % 7 < 3 ? 1.0f : -1.0f) * std::numeric_limits<float>::max() / (1 + i % 3);
    ASSERT_TRUE(std::isfinite(rig.run(x, GetParam(), i % 100 / 100.0f, 1.0f))) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EngineTypes, EngineFilterRecoveryTest,
                         ::testing::Values(0.9f, 0.7f, 0.5f, 0.3f, 0.1f));

}  // namespace
}  // namespace gw
