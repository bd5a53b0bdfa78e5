// The host's buffer arrays as the mono plug-in reads them: it processes its one channel from
// the first input pointer and never reads a second, so a host may hand it an input array of
// a single pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/integration/support/Platform.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

constexpr int kFrames = 4096;

// A fresh mono instance with an audible, moving program: the gate opens on every other step,
// the filter plays HP2.
std::unique_ptr<host::Plugin> monoInstance(TestInstallation& installation, host::Host& host) {
  installation.writeBank(emptyBank());
  CreatedInstance created = installation.instantiate(host);
  if (!created.plugin) return nullptr;
  host::Plugin& plugin = *created.plugin;
  plugin.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  plugin.dispatch(vst::effMainsChanged, 0, 1);
  plugin.setParameter(0, 0.8f);
  plugin.setParameter(8, 0.3f);
  for (int step = 0; step < 16; ++step) plugin.setParameter(32 + step, step % 2 ? 0.2f : 1.0f);
  return std::move(created.plugin);
}

// Both outputs of one block of each kind (replacing, then accumulating onto 0.25) from an
// input array of `inputCount` pointers: the first a sine, the others a louder square wave.
std::vector<float> render(std::size_t inputCount) {
  TestInstallation installation;
  host::Host host;
  std::unique_ptr<host::Plugin> plugin = monoInstance(installation, host);
  if (!plugin) {
    ADD_FAILURE() << "no instance";
    return {};
  }
  std::vector<float> sine(kFrames), square(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    sine[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    square[i] = (i / 50) % 2 ? 0.9f : -0.9f;
  }
  platform::GuardedPointerArray inputs(inputCount);
  for (std::size_t c = 0; c < inputCount; ++c)
    inputs.data()[c] = c == 0 ? sine.data() : square.data();
  std::vector<float> out0(kFrames), out1(kFrames);
  float* outputs[] = {out0.data(), out1.data()};
  std::vector<float> heard;
  plugin->processReplacing(inputs.data(), outputs, kFrames);
  heard.insert(heard.end(), out0.begin(), out0.end());
  heard.insert(heard.end(), out1.begin(), out1.end());
  std::fill(out0.begin(), out0.end(), 0.25f);
  std::fill(out1.begin(), out1.end(), 0.25f);
  plugin->process(inputs.data(), outputs, kFrames);
  heard.insert(heard.end(), out0.begin(), out0.end());
  heard.insert(heard.end(), out1.begin(), out1.end());
  return heard;
}

// One pointer, with nothing readable after it: the same bits as with a second input of
// other sound, which the mono plug-in ignores.
TEST(HostBuffersTest, MonoPluginTakesAnInputArrayOfOnePointer) {
  const std::vector<float> one = render(1);
  const std::vector<float> two = render(2);
  ASSERT_EQ(one.size(), 4u * kFrames);
  ASSERT_EQ(one, two);
  float loudest = 0.0f;
  for (int i = 0; i < kFrames; ++i) loudest = std::max(loudest, std::fabs(one[i]));
  EXPECT_GT(loudest, 0.05f);  // the block was processed, not skipped
}

}  // namespace
}  // namespace gwit
