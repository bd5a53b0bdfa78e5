// The coefficients of both filter families against golden bits from the independent float
// model (reference/coefficient_reference.py). The first cutoff amounts of each table are
// ones where "0.2 x (a1 x a1)" and "5.6 x (q x q)" differ from left-to-right products.
#include <gtest/gtest.h>

#include <cstdint>

#include "EngineTestSupport.h"
#include "engine/FilterCoefficients.h"

namespace gw {
namespace {

using test::bitsOf;

// Expected values are stored as IEEE-754 single-precision bit patterns, so a result that is off by
// one unit in the last place already fails. For example, 0x3f800000 is exactly 1 and 0x3f7fffff is
// the float just below it.
struct TwoPoleGolden {
  float cutoff;
  float rez;
  std::uint32_t a0, a1, b1, b2;
};

// Five cutoff amounts, including both ends of the range, are each paired with three rez values.
// The long decimals spell out the nearest float, so 0.3790000081062317f is the same value as
// 0.379f. At rez 1, b2 comes out as either 1 or the float just below it, depending on the cutoff,
// so these rows react to any change in how the products round.
const TwoPoleGolden kTwoPoleGoldens[] = {
    {0.3790000081062317f, 0.5f, 0x3d27a02bu, 0x3da4e1b5u, 0xbfd33142u, 0x3f504a90u},
    {0.3790000081062317f, 0.07999999821186066f, 0x3d1b7529u, 0x3d9918fcu, 0xbfc3dca5u, 0x3f2e9694u},
    {0.3790000081062317f, 1.0f, 0x3d38d9a7u, 0x3db5836au, 0xbfe8e4cbu, 0x3f7fffffu},
    {0.7379999756813049f, 0.5f, 0x3e00ae4cu, 0x3e746cd8u, 0xbf99698du, 0x3f338164u},
    {0.7379999756813049f, 0.07999999821186066f, 0x3de4aa1eu, 0x3e5a73beu, 0xbf884e58u, 0x3f02f1bfu},
    {0.7379999756813049f, 1.0f, 0x3e174876u, 0x3e8e57ceu, 0xbfb45bc5u, 0x3f800000u},
    {0.7400000095367432f, 0.5f, 0x3e0143b0u, 0x3e757984u, 0xbf990e3fu, 0x3f33602eu},
    {0.7400000095367432f, 0.07999999821186066f, 0x3de5a879u, 0x3e5b5b55u, 0xbf87f6a5u, 0x3f02c186u},
    {0.7400000095367432f, 1.0f, 0x3e1803afu, 0x3e8efcd9u, 0xbfb3fe28u, 0x3f7fffffu},
    {0.0f, 0.5f, 0x3a0fd455u, 0x3a8fcc40u, 0xbffcc4d1u, 0x3f7a1977u},
    {0.0f, 0.07999999821186066f, 0x3a0e734fu, 0x3a8e6b62u, 0xbffa5868u, 0x3f753f42u},
    {0.0f, 1.0f, 0x3a11819du, 0x3a917958u, 0xbfffb73fu, 0x3f7fffffu},
    {1.0f, 0.5f, 0x3e549d9du, 0x3ec2f512u, 0xbf50c9cau, 0x3f256767u},
    {1.0f, 0.07999999821186066f, 0x3e391a61u, 0x3eabb811u, 0xbf35c558u, 0x3eddbf72u},
    {1.0f, 1.0f, 0x3e81299eu, 0x3ee8420cu, 0xbf7dacc3u, 0x3f7fffffu},
};

// Mismatches don't end the loop, so one run reports every wrong coefficient with its cutoff and
// rez.
TEST(EngineFilterCoefficientsTest, TwoPoleMatchesTheReferenceModel) {
  for (const TwoPoleGolden& g : kTwoPoleGoldens) {
    const TwoPoleCoefficients c = makeTwoPoleCoefficients(g.cutoff, g.rez);
    EXPECT_EQ(bitsOf(c.a0), g.a0) << g.cutoff << " " << g.rez;
    EXPECT_EQ(bitsOf(c.a1), g.a1) << g.cutoff << " " << g.rez;
    EXPECT_EQ(bitsOf(c.b1), g.b1) << g.cutoff << " " << g.rez;
    EXPECT_EQ(bitsOf(c.b2), g.b2) << g.cutoff << " " << g.rez;
  }
}

// Only r depends on rez: the three rows of a cutoff share p and k.
struct LadderGolden {
  float cutoff;
  float rez;
  std::uint32_t p, k, r;
};

// Two relations help when checking a changed row. Doubling rez from 0.5 to 1 doubles r exactly,
// which raises only the exponent: 0x3fedf25d becomes 0x406df25d. At cutoff 1, k equals 2p - 1, as
// p is about 0.68493 and k about 0.36986.
const LadderGolden kLadderGoldens[] = {
    {0.0010000000474974513f, 0.5f, 0x3c919850u, 0xbf76e67bu, 0x3fedf25du},
    {0.0010000000474974513f, 0.07999999821186066f, 0x3c919850u, 0xbf76e67bu, 0x3e984931u},
    {0.0010000000474974513f, 1.0f, 0x3c919850u, 0xbf76e67bu, 0x406df25du},
    {0.0020000000949949026f, 0.5f, 0x3c987f1eu, 0xbf76780eu, 0x3fedb308u},
    {0.0020000000949949026f, 0.07999999821186066f, 0x3c987f1eu, 0xbf76780eu, 0x3e9820a9u},
    {0.0020000000949949026f, 1.0f, 0x3c987f1eu, 0xbf76780eu, 0x406db308u},
    {0.004999999888241291f, 0.5f, 0x3cad2f1bu, 0xbf752d0eu, 0x3fecf56au},
    {0.004999999888241291f, 0.07999999821186066f, 0x3cad2f1bu, 0xbf752d0eu, 0x3e97a74eu},
    {0.004999999888241291f, 1.0f, 0x3cad2f1bu, 0xbf752d0eu, 0x406cf56au},
    {0.0f, 0.5f, 0x3c8ab0c9u, 0xbf7754f3u, 0x3fee31c3u},
    {0.0f, 0.07999999821186066f, 0x3c8ab0c9u, 0xbf7754f3u, 0x3e9871c4u},
    {0.0f, 1.0f, 0x3c8ab0c9u, 0xbf7754f3u, 0x406e31c3u},
    {1.0f, 0.5f, 0x3f2f5792u, 0x3ebd5e48u, 0x3f3a28b4u},
    {1.0f, 0.07999999821186066f, 0x3f2f5792u, 0x3ebd5e48u, 0x3dee4894u},
    {1.0f, 1.0f, 0x3f2f5792u, 0x3ebd5e48u, 0x3fba28b4u},
};

TEST(EngineFilterCoefficientsTest, LadderMatchesTheReferenceModel) {
  for (const LadderGolden& g : kLadderGoldens) {
    const LadderCoefficients c = makeLadderCoefficients(g.cutoff, g.rez);
    // Comparing bits also tells -0 from +0, which a float comparison would accept as equal.
    EXPECT_EQ(bitsOf(c.p), g.p) << g.cutoff << " " << g.rez;
    EXPECT_EQ(bitsOf(c.k), g.k) << g.cutoff << " " << g.rez;
    EXPECT_EQ(bitsOf(c.r), g.r) << g.cutoff << " " << g.rez;
  }
}

}  // namespace
}  // namespace gw
