// The two-channel engine: each output is bit for bit what a one-channel engine makes of
// that channel's input, through both processing calls and every way a host may share
// buffers; a non-finite burst in one channel stays in that channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "EngineRig.h"
#include "EngineTestSupport.h"
#include "engine/GateEngine.h"

namespace gw {
namespace {

using test::bitsOf;
using test::EngineRig;
using test::noise;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kSamples = 60000;
constexpr double kTwoPi = 6.283185307179586;

// A chord for the left channel.
std::vector<float> chord() {
  std::vector<float> out(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double t = i / 44100.0;
    out[i] = static_cast<float>(0.3 * std::sin(kTwoPi * 220.0 * t) +
                                0.25 * std::sin(kTwoPi * 277.18 * t) +
                                0.2 * std::sin(kTwoPi * 329.63 * t));
  }
  return out;
}

// Noise for the right channel, with bursts of NaN and infinities: one in each filter type
// of playBlocks, each where the gate is open and the type plays on for a while after it.
std::vector<float> noiseWithBursts() {
  std::vector<float> out = noise(kSamples, 0.7f, 99);
  for (int i = 1500; i < 1510; ++i) out[i] = kNaN;    // LP1
  out[6600] = kInf;                                   // HP1
  for (int i = 11100; i < 11120; ++i) out[i] = kNaN;  // LP2
  out[20000] = -kInf;                                 // HP2
  for (int i = 33333; i < 33336; ++i) out[i] = kNaN;  // band
  return out;
}
constexpr int kBurstSamples = 35;

// What an output holds before an accumulating call adds to it.
std::vector<float> priorOutput(float scale) {
  std::vector<float> out(kSamples);
  for (int i = 0; i < kSamples; ++i) out[i] = scale * static_cast<float>(i % 7 - 3);
  return out;
}

// The busy program, its blocks, and a host that is first stopped, then plays.
template <typename Run>
void playBlocks(EngineRig& rig, Run run) {
  rig.setBusyProgram();
  rig.playVaryingBlocks(kSamples, [&](int done, int frames) {
    if (done > kSamples / 2) rig.host.play(done);
    run(done, frames);
  });
}

// A one-channel engine: `in` into an output that starts as `prior`.
std::vector<float> renderMono(const std::vector<float>& in, const std::vector<float>& prior,
                              bool replacing) {
  EngineRig rig(1);
  std::vector<float> out = prior, second(kSamples);
  playBlocks(rig, [&](int done, int frames) {
    rig.block(in.data() + done, out.data() + done, second.data() + done, frames, replacing);
  });
  return out;
}

// How the host lays out the buffers of a stereo call.
enum class Layout { kSeparate, kInPlace, kOneInputBuffer, kOneInputBufferInPlace };

struct LayoutCase {
  const char* name;
  Layout layout;
};

const LayoutCase kLayouts[] = {
    {"separate", Layout::kSeparate},
    {"inPlace", Layout::kInPlace},
    {"oneBufferAsBothInputs", Layout::kOneInputBuffer},
    {"oneBufferAsBothInputsAndFirstOutput", Layout::kOneInputBufferInPlace},
};

struct StereoResult {
  std::vector<float> out[2];
  // What a one-channel engine gets for each channel: its input and its output's prior content.
  std::vector<float> in[2];
  std::vector<float> prior[2];
};

StereoResult renderStereo(const std::vector<float>& left, const std::vector<float>& right,
                          Layout layout, bool replacing) {
  StereoResult r;
  std::vector<float> a, b, c, d;  // the host's buffers
  const float* inputs[2] = {};
  float* outputs[2] = {};
  switch (layout) {
    case Layout::kSeparate:
      a = left, b = right, c = priorOutput(0.125f), d = priorOutput(-0.25f);
      inputs[0] = a.data(), inputs[1] = b.data(), outputs[0] = c.data(), outputs[1] = d.data();
      r.in[0] = left, r.in[1] = right, r.prior[0] = c, r.prior[1] = d;
      break;
    case Layout::kInPlace:
      a = left, b = right;
      inputs[0] = outputs[0] = a.data();
      inputs[1] = outputs[1] = b.data();
      r.in[0] = r.prior[0] = left, r.in[1] = r.prior[1] = right;
      break;
    case Layout::kOneInputBuffer:
      a = left, c = priorOutput(0.125f), d = priorOutput(-0.25f);
      inputs[0] = inputs[1] = a.data(), outputs[0] = c.data(), outputs[1] = d.data();
      r.in[0] = r.in[1] = left, r.prior[0] = c, r.prior[1] = d;
      break;
    case Layout::kOneInputBufferInPlace:
      a = left, d = priorOutput(-0.25f);
      inputs[0] = inputs[1] = outputs[0] = a.data(), outputs[1] = d.data();
      r.in[0] = r.in[1] = r.prior[0] = left, r.prior[1] = d;
      break;
  }
  EngineRig rig(2);
  playBlocks(rig, [&](int done, int frames) {
    BlockBuffers buffers;
    for (int ch = 0; ch < 2; ++ch) {
      buffers.inputs[ch] = inputs[ch] + done;
      buffers.outputs[ch] = outputs[ch] + done;
    }
    rig.block(buffers, frames, replacing);
  });
  r.out[0].assign(outputs[0], outputs[0] + kSamples);
  r.out[1].assign(outputs[1], outputs[1] + kSamples);
  return r;
}

class StereoEngineTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StereoEngineTest, EachChannelIsWhatTheOneChannelEngineMakesOfIt) {
  const std::vector<float> left = chord(), right = noiseWithBursts();
  for (bool replacing : {true, false}) {
    const StereoResult stereo = renderStereo(left, right, GetParam().layout, replacing);
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<float> mono = renderMono(stereo.in[ch], stereo.prior[ch], replacing);
      for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(bitsOf(stereo.out[ch][i]), bitsOf(mono[i]))
            << "channel " << ch << " sample " << i << (replacing ? " replacing" : " adding");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StereoEngineTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// NaN and infinities in the right channel: the right channel recovers after each burst,
// and the left channel is the same bits as without the bursts.
TEST(StereoEngineIsolationTest, NonFiniteBurstsInOneChannelLeaveTheOtherAlone) {
  const std::vector<float> left = chord(), right = noiseWithBursts();
  std::vector<float> cleanRight = right;
  for (float& v : cleanRight) {
    if (!std::isfinite(v)) v = 0.1f;
  }
  const StereoResult burst = renderStereo(left, right, Layout::kSeparate, true);
  const StereoResult clean = renderStereo(left, cleanRight, Layout::kSeparate, true);
  int nonFinite = 0;
  for (int i = 0; i < kSamples; ++i) {
    ASSERT_EQ(bitsOf(burst.out[0][i]), bitsOf(clean.out[0][i])) << "sample " << i;
    if (std::isfinite(right[i])) {
      ASSERT_TRUE(std::isfinite(burst.out[1][i])) << "sample " << i;
    } else {
      ++nonFinite;  // the dry share passes the burst itself
      EXPECT_FALSE(std::isfinite(burst.out[1][i])) << "sample " << i;
    }
  }
  EXPECT_EQ(nonFinite, kBurstSamples);
}

// A host that gives the two-channel engine no second input or output: the first channel is
// still what the one-channel engine makes of it, and a second output nobody writes is
// silent in the replacing call and left alone in the accumulating call.
TEST(StereoEngineMissingChannelTest, FirstChannelIsProcessedAlone) {
  const std::vector<float> left = chord(), right = noise(kSamples, 0.5f, 3);
  for (bool replacing : {true, false}) {
    for (bool withoutInput : {true, false}) {
      EngineRig rig(2);
      std::vector<float> out0 = priorOutput(0.125f), out1 = priorOutput(-0.25f);
      playBlocks(rig, [&](int done, int frames) {
        BlockBuffers buffers;
        buffers.inputs[0] = left.data() + done;
        buffers.outputs[0] = out0.data() + done;
        buffers.inputs[1] = withoutInput ? nullptr : right.data() + done;
        buffers.outputs[1] = withoutInput ? out1.data() + done : nullptr;
        rig.block(buffers, frames, replacing);
      });
      const std::vector<float> mono = renderMono(left, priorOutput(0.125f), replacing);
      const std::vector<float> untouched = priorOutput(-0.25f);
      for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(bitsOf(out0[i]), bitsOf(mono[i])) << i;
        ASSERT_EQ(bitsOf(out1[i]), bitsOf(withoutInput && replacing ? 0.0f : untouched[i])) << i;
      }
    }
  }
}

}  // namespace
}  // namespace gw
