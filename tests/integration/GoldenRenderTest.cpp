// A seeded song through the built plug-in gives exactly the output it gave when the hash
// below was recorded. The Windows DLL under Wine runs the same test against the same hash,
// so the two builds are proven to give the same bits.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "tests/integration/support/GoldenScenario.h"
#include "tests/integration/support/PluginFixture.h"

namespace gwit {
namespace {

constexpr std::uint64_t kGoldenHash = 0x06c25a8416c1e0fcull;

class GoldenRender : public PluginFixture {};

TEST_F(GoldenRender, TheSeededSongRendersToTheRecordedBits) {
  const golden::ScenarioResult result = golden::playScenario(host, fx());
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016" PRIx64, result.hash);
  EXPECT_EQ(result.samples, 3 * 44100);
  EXPECT_TRUE(result.finite);
  EXPECT_GT(result.rms, 0.02);  // the song is heard, not gated to silence
  EXPECT_GT(result.automations, 0);  // pattern changes were followed and reported
  EXPECT_EQ(result.hash, kGoldenHash) << "rendered " << hex;
}

}  // namespace
}  // namespace gwit
