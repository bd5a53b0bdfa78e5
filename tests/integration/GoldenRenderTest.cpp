// A seeded song through the built plug-in gives exactly the output it gave when the hash
// below was recorded; so does the stereo edition, whose channels are each what a mono
// instance makes of them. The Windows DLLs under Wine run the same tests against the same
// hashes, so the builds are proven to give the same bits.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/integration/support/GoldenScenario.h"
#include "tests/integration/support/PluginFixture.h"

namespace gwit {
namespace {

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr std::uint64_t kGoldenHash = 0x06c25a8416c1e0fcull;
constexpr std::uint64_t kStereoGoldenHash = 0x85a6bbd36f4ff7bfull;

std::string hexOf(std::uint64_t hash) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016" PRIx64, hash);
  return hex;
}

class GoldenRender : public PluginFixture {};

TEST_F(GoldenRender, TheSeededSongRendersToTheRecordedBits) {
  const golden::ScenarioResult result = golden::playScenario(host, fx());
  EXPECT_EQ(result.samples, 3 * 44100);
  EXPECT_TRUE(result.finite);
  EXPECT_GT(result.rms, 0.02);       // the song is heard, not gated to silence
  EXPECT_GT(result.automations, 0);  // pattern changes were followed and reported
  EXPECT_EQ(result.hash, kGoldenHash) << "rendered " << hexOf(result.hash);
}

// The song with the chord on the left and noise with NaN and infinite bursts on the right,
// through the stereo edition and through two mono instances, one per channel, each with
// that channel on its first input: the same bits, and the same automation.
TEST(StereoGoldenRender, EachChannelIsTheBitsOfAMonoInstanceOfItsOwn) {
  using golden::Signal;
  TestInstallation monoInstallation(PluginEdition::kMono);
  TestInstallation stereoInstallation(PluginEdition::kStereo);
  monoInstallation.writeBank(emptyBank());
  stereoInstallation.writeBank(emptyBank());
  host::Host hosts[3];
  CreatedInstance stereo = stereoInstallation.instantiate(hosts[0]);
  CreatedInstance left = monoInstallation.instantiate(hosts[1]);
  CreatedInstance right = monoInstallation.instantiate(hosts[2]);
  ASSERT_TRUE(stereo.plugin && left.plugin && right.plugin);

  const std::vector<golden::PerformedOutputs> played = golden::playScenario({
      {&hosts[0], stereo.plugin.get(), {Signal::kChord, Signal::kNoiseWithBursts}, {0.25f, 0.5f}},
      {&hosts[1], left.plugin.get(), {Signal::kChord, Signal::kNoiseWithBursts}, {0.25f, 0.0f}},
      {&hosts[2], right.plugin.get(), {Signal::kNoiseWithBursts, Signal::kChord}, {0.5f, 0.0f}},
  });
  const golden::PerformedOutputs& s = played[0];
  const golden::PerformedOutputs& l = played[1];
  const golden::PerformedOutputs& r = played[2];
  ASSERT_EQ(s.outputs[0].size(), static_cast<std::size_t>(3 * 44100));
  int nonFiniteRight = 0;
  for (std::size_t i = 0; i < s.outputs[0].size(); ++i) {
    ASSERT_EQ(bitsOf(s.outputs[0][i]), bitsOf(l.outputs[0][i])) << "left, sample " << i;
    ASSERT_EQ(bitsOf(s.outputs[1][i]), bitsOf(r.outputs[0][i])) << "right, sample " << i;
    ASSERT_TRUE(std::isfinite(s.outputs[0][i])) << "left, sample " << i;
    nonFiniteRight += !std::isfinite(s.outputs[1][i]);
  }
  EXPECT_EQ(nonFiniteRight, 47);  // the bursts themselves, passed on by the dry share
  EXPECT_GT(s.result.automations, 0);
  EXPECT_EQ(s.result.automations, l.result.automations);
  EXPECT_EQ(s.result.automations, r.result.automations);
  EXPECT_EQ(s.result.hash, kStereoGoldenHash) << "rendered " << hexOf(s.result.hash);
}

}  // namespace
}  // namespace gwit
