// The whole engine through processBlock: gate, limiter and mix, the two processing calls,
// buffers, time keeping per block, guarded inputs, recovery and the audio-path rules.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "EngineRig.h"
#include "EngineTestSupport.h"
#include "engine/GateEngine.h"

// Counts allocations while a test asks for it, to show that processBlock makes none. The
// replacement pairs malloc with free, which the compiler cannot see through at call sites.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (gCountAllocations.load()) ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gw {
namespace {

using test::bitsOf;
using test::EngineRig;
using test::FakeHost;
using test::noise;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(EngineProcessBlockTest, Attack0PassesTheInputExactlyAndSilencesTheSecondOutput) {
  EngineRig rig;
  rig.sound.attack.store(0.0f);
  const std::vector<float> in = noise(3000);
  std::vector<float> out0(in.size()), out1(in.size(), 7.0f);
  rig.block(in.data(), out0.data(), out1.data(), static_cast<int>(in.size()));
  for (std::size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(bitsOf(out0[i]), bitsOf(in[i])) << i;
    ASSERT_EQ(bitsOf(out1[i]), 0u) << i;
  }
}

TEST(EngineProcessBlockTest, GateRampsOver248SamplesAtRelease0) {
  EngineRig rig;
  std::vector<float> in(247, 0.1f), out(247), out1(247);
  rig.block(in.data(), out.data(), out1.data(), 247);  // row 0 is 1: the gate opens
  EXPECT_LT(rig.engine.gateLevel(), 1.0f);
  rig.block(in.data(), out.data(), out1.data(), 1);
  EXPECT_EQ(rig.engine.gateLevel(), 1.0f);
  rig.setRow(0, 0.0f);
  rig.block(in.data(), out.data(), out1.data(), 247);
  EXPECT_GT(rig.engine.gateLevel(), 0.0f);
  rig.block(in.data(), out.data(), out1.data(), 1);
  EXPECT_EQ(rig.engine.gateLevel(), 0.0f);
  // With Attack 1 the gated signal is exact silence from here on.
  rig.block(in.data(), out.data(), out1.data(), 200);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(EngineProcessBlockTest, Release1SlewsAbout25000SamplesForAFullSwing) {
  EngineRig rig;
  rig.sound.release.store(1.0f);
  rig.render(std::vector<float>(20000, 0.1f));
  EXPECT_NEAR(rig.engine.gateLevel(), 0.8f, 0.001f);
}

// A steady input of 1.5 through "LP1" settles above 1 at the filter output: the wet signal
// is limited to 1, the dry share is not.
struct LimiterCase {
  float input;
  float attack;
  float expected;
};

TEST(EngineProcessBlockTest, LimiterActsOnTheWetSignalOnly) {
  const LimiterCase cases[] = {
      {1.5f, 0.5f, 1.25f},   {-1.5f, 0.5f, -1.25f}, {1.5f, 1.0f, 1.0f},
      {1.5f, 0.25f, 1.375f}, {1.5f, 0.0f, 1.5f},
  };
  for (const LimiterCase& c : cases) {
    EngineRig rig;
    rig.sound.attack.store(c.attack);
    const std::vector<float> out = rig.render(std::vector<float>(4000, c.input));
    EXPECT_EQ(out.back(), c.expected) << c.input << " " << c.attack;
  }
}

TEST(EngineProcessBlockTest, AccumulatingCallAddsAndLeavesTheSecondOutputAlone) {
  EngineRig replacing, accumulating;
  replacing.sound.attack.store(0.7f);
  accumulating.sound.attack.store(0.7f);
  const std::vector<float> in = noise(1500);
  std::vector<float> rep0(in.size()), rep1(in.size(), 3.0f);
  std::vector<float> acc0(in.size(), 0.25f), acc1(in.size(), 3.0f);
  replacing.block(in.data(), rep0.data(), rep1.data(), 1500, true);
  accumulating.block(in.data(), acc0.data(), acc1.data(), 1500, false);
  for (std::size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(bitsOf(acc0[i]), bitsOf(0.25f + rep0[i])) << i;
    ASSERT_EQ(acc1[i], 3.0f) << i;
    ASSERT_EQ(rep1[i], 0.0f) << i;
  }
}

// Each input sample is read before its output is written. The separate output starts as a
// copy of the input, so that the accumulating call adds to the same values in both cases.
TEST(EngineProcessBlockTest, InPlaceBuffersGiveTheSameResult) {
  for (bool replacing : {true, false}) {
    EngineRig separate, inPlace;
    for (EngineRig* rig : {&separate, &inPlace}) {
      rig->sound.attack.store(0.6f);
      rig->sound.filter.store(0.3f);
      rig->sound.rez.store(0.7f);
    }
    const std::vector<float> in = noise(2000);
    std::vector<float> out = in, shared = in, out1(in.size());
    separate.block(in.data(), out.data(), out1.data(), 2000, replacing);
    inPlace.block(shared.data(), shared.data(), out1.data(), 2000, replacing);
    for (std::size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(bitsOf(shared[i]), bitsOf(out[i])) << replacing << " " << i;
    }
  }
}

TEST(EngineProcessBlockTest, BlocksWithoutSamplesStillKeepTime) {
  EngineRig rig;
  rig.render(std::vector<float>(1000, 0.1f));
  const std::int32_t position = rig.engine.stepClock().cyclePosition();
  float sentinel = 5.0f;
  rig.host.time.tempoBpm = 140.0;
  rig.block(&sentinel, &sentinel, &sentinel, 0);
  rig.block(&sentinel, &sentinel, &sentinel, -3);
  rig.block(nullptr, nullptr, nullptr, 64);  // no buffers: treated as no samples
  EXPECT_EQ(rig.engine.transport().tempoBpm(), 140.0f);
  EXPECT_EQ(rig.engine.stepClock().cyclePosition(), position);
  EXPECT_EQ(sentinel, 5.0f);
}

TEST(EngineProcessBlockTest, StoppedHostRunsFreely512SamplesPerBlock) {
  EngineRig rig;
  rig.sound.factor.store(0.3f);
  std::vector<float> in(512, 0.1f), out(512), out1(512);
  for (int b = 1; b <= 4; ++b) {
    rig.block(in.data(), out.data(), out1.data(), 512);
    EXPECT_EQ(rig.engine.stepClock().cyclePosition(), 512 * b);
  }
  rig.host.time.tempoBpm = 140.0;  // a tempo change alone does not re-align
  rig.block(in.data(), out.data(), out1.data(), 512);
  EXPECT_EQ(rig.engine.stepClock().cyclePosition(), 512 * 5);
  rig.host.play(0.0);  // started at the unmoved position: restart at step 0
  rig.block(in.data(), out.data(), out1.data(), 512);
  EXPECT_EQ(rig.engine.stepClock().cyclePosition(), 512);
}

TEST(EngineProcessBlockTest, PlayingHostPutsTheClockOntoTheSongPosition) {
  EngineRig rig;
  rig.sound.factor.store(0.3f);  // cycleSamples 88200 at 120 bpm
  std::vector<float> in(512, 0.1f), out(512), out1(512);
  for (double position : {100000.0, 100512.0, -1000.0, 5512.0 * 5 + 3}) {
    rig.host.play(position);
    rig.block(in.data(), out.data(), out1.data(), 512);
    const std::int32_t expectedStart = static_cast<std::int32_t>(position) % 88200;
    EXPECT_EQ(rig.engine.stepClock().cyclePosition(), expectedStart + 512) << position;
  }
  // The last block began at step 5 of the song grid and stayed in it.
  EXPECT_EQ(rig.engine.currentStep(), 5);
}

struct RateCase {
  float first;
  float second;
  float expected;
};

// Unusable rates keep the last usable one (44100 before the host gives one).
TEST(EngineProcessBlockTest, UnusableSampleRatesKeepTheLastUsableOne) {
  const RateCase cases[] = {
      {0.0f, 0.0f, 44100.0f},     {-48000.0f, kNaN, 44100.0f}, {kInf, -kInf, 44100.0f},
      {48000.0f, 0.0f, 48000.0f}, {48000.0f, kNaN, 48000.0f},  {1.0f, 768000.0f, 768000.0f},
  };
  for (const RateCase& c : cases) {
    EngineRig rig;
    std::vector<float> in(64, 0.1f), out(64), out1(64);
    rig.sampleRate = c.first;
    rig.block(in.data(), out.data(), out1.data(), 64);
    rig.sampleRate = c.second;
    rig.block(in.data(), out.data(), out1.data(), 64);
    EXPECT_EQ(rig.engine.sampleRate(), c.expected) << c.first << " " << c.second;
    EXPECT_EQ(rig.engine.stepClock().beatSamples(), static_cast<std::int32_t>(c.expected / 2));
  }
}

// Any value in any parameter or step, and any tempo or rate, gives finite output for a
// finite input and a step in 0..15.
struct HostileCase {
  const char* name;
  void (*apply)(EngineRig&, float);
};

const HostileCase kHostileCases[] = {
    {"attack", [](EngineRig& r, float v) { r.sound.attack.store(v); }},
    {"release", [](EngineRig& r, float v) { r.sound.release.store(v); }},
    {"smooth", [](EngineRig& r, float v) { r.sound.smooth.store(v); }},
    {"factor", [](EngineRig& r, float v) { r.sound.factor.store(v); }},
    {"shuffle", [](EngineRig& r, float v) { r.sound.shuffle.store(v); }},
    {"cutoff", [](EngineRig& r, float v) { r.sound.cutoff.store(v); }},
    {"rez", [](EngineRig& r, float v) { r.sound.rez.store(v); }},
    {"filter", [](EngineRig& r, float v) { r.sound.filter.store(v); }},
    {"gateSteps", [](EngineRig& r, float v) { r.setRow(0, v); }},
    {"cutoffSteps", [](EngineRig& r, float v) { r.setRow(1, v); }},
    {"rezSteps", [](EngineRig& r, float v) { r.setRow(2, v); }},
    {"tempo", [](EngineRig& r, float v) { r.host.time.tempoBpm = v; }},
    {"sampleRate", [](EngineRig& r, float v) { r.sampleRate = v; }},
};

class EngineHostileValueTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(EngineHostileValueTest, OutputStaysFinite) {
  for (float value : {kNaN, kInf, -kInf, 1e30f, -5.0f, 1.5f, std::numeric_limits<float>::min()}) {
    for (float filter : {0.9f, 0.7f, 0.5f, 0.3f, 0.1f}) {
      EngineRig rig;
      rig.sound.filter.store(filter);
      rig.sound.rez.store(0.9f);
      rig.sound.shuffle.store(0.5f);
      rig.sound.attack.store(0.8f);
      GetParam().apply(rig, value);
      const std::vector<float> out = rig.render(noise(6000, 0.9f), 256);
      for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i])) << value << " filter " << filter << " sample " << i;
      }
      const std::int32_t step = rig.engine.currentStep();
      EXPECT_TRUE(step >= 0 && step < 16) << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EngineParameters, EngineHostileValueTest,
                         ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EngineRecoveryTest : public ::testing::TestWithParam<float> {};

// A NaN or infinite input sample passes the dry path as it is, but from the next finite
// sample on the output is finite again, in every filter type.
TEST_P(EngineRecoveryTest, OutputIsFiniteAgainAfterANonFiniteInput) {
  for (float poison : {kNaN, kInf, -kInf}) {
    EngineRig rig;
    rig.sound.filter.store(GetParam());
    rig.sound.attack.store(0.9f);
    std::vector<float> in = noise(4000);
    in[1000] = poison;
    const std::vector<float> out = rig.render(in, 128);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i == 1000) continue;
      ASSERT_TRUE(std::isfinite(out[i])) << poison << " sample " << i;
    }
    EXPECT_FALSE(std::isfinite(out[1000]));
  }
}

bool isSubnormal(float v) { return v != 0.0f && std::fabs(v) < std::numeric_limits<float>::min(); }

// An impulse and then a long silence: the tail dies away to exact zero, and no sample that
// leaves the engine is subnormal (the filter's own output may pass a few, see the filter
// tests; the written output is flushed).
TEST_P(EngineRecoveryTest, ImpulseTailEndsInExactZero) {
  EngineRig rig;
  rig.sound.filter.store(GetParam());
  rig.sound.rez.store(0.9f);
  rig.sound.cutoff.store(0.3f);
  std::vector<float> in(300000, 0.0f);
  in[300] = 1.0f;
  const std::vector<float> out = rig.render(in);
  int subnormalOutputs = 0;
  int lastNonZero = -1;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    subnormalOutputs += isSubnormal(out[i]);
    if (out[i] != 0.0f) lastNonZero = i;
  }
  EXPECT_EQ(subnormalOutputs, 0);
  EXPECT_LT(lastNonZero, 100000);  // silent long before the end
}

// A host that writes a subnormal gate level into the steps: the gate treats it as closed,
// so neither the output nor the gate's arithmetic runs on subnormal numbers.
TEST_P(EngineRecoveryTest, SubnormalGateLevelsGiveNoSubnormalOutput) {
  EngineRig rig;
  rig.sound.filter.store(GetParam());
  rig.setRow(0, 1e-42f);
  std::vector<float> in(20000);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i % 100 < 50) ? 0.5f : -0.5f;
  const std::vector<float> out = rig.render(in);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FALSE(isSubnormal(out[i])) << "sample " << i;
  EXPECT_EQ(out.back(), 0.0f);  // the gate has closed
}

INSTANTIATE_TEST_SUITE_P(EngineTypes, EngineRecoveryTest,
                         ::testing::Values(0.9f, 0.7f, 0.5f, 0.3f, 0.1f));

// A busy scenario: moving steps, Smooth, Shuffle, filter types changing between blocks.
void playBusyScenario(EngineRig& rig, std::vector<float>& out) {
  rig.setBusyProgram();
  const std::vector<float> in = noise(60000, 0.8f);
  out.assign(in.size(), 0.0f);
  std::vector<float> out1(in.size());
  rig.playVaryingBlocks(static_cast<int>(in.size()), [&](int done, int frames) {
    rig.block(in.data() + done, out.data() + done, out1.data() + done, frames);
  });
}

TEST(EngineProcessBlockTest, CoefficientCacheGivesTheSameBitsAsComputingEverySample) {
  EngineRig cached, recomputed;
  recomputed.engine.setRecomputeCoefficientsEverySample(true);
  std::vector<float> a, b;
  playBusyScenario(cached, a);
  playBusyScenario(recomputed, b);
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(bitsOf(a[i]), bitsOf(b[i])) << i;
}

// Pieces of 32 samples that each begin with another Cutoff, as a host's changes split a block:
// both two-pole types, slews of a sample or two and long ones, and steps that move the cutoff
// too (at the fast tempo a step lasts 64 samples, so every second piece begins a step). The
// cached coefficients give the bits of computing them every sample.
TEST(EngineProcessBlockTest, PiecesBeginningWithANewCutoffGiveTheBitsOfComputingEverySample) {
  struct Case {
    float filter;
    float smooth;
    bool movingSteps;
    double tempo;
  };
  constexpr double kStepOf64 = 2583.984375;  // a beat of 1024 samples at 44.1 kHz
  const Case cases[] = {{0.9f, 0.0f, false, 120.0},
                        {0.7f, 0.0f, false, 120.0},
                        {0.9f, 0.4f, true, 120.0},
                        {0.7f, 0.0f, true, kStepOf64},
                        {0.9f, 0.0f, true, kStepOf64}};
  const std::vector<float> in = noise(32 * 600, 0.8f);
  for (const Case& c : cases) {
    std::vector<float> outs[2];
    for (int r = 0; r < 2; ++r) {
      EngineRig rig;
      rig.engine.setRecomputeCoefficientsEverySample(r == 1);
      if (c.movingSteps) rig.setBusyProgram();
      rig.sound.smooth.store(c.smooth);
      rig.sound.filter.store(c.filter);
      rig.host.time.tempoBpm = c.tempo;
      rig.host.play(0.0);
      outs[r].assign(in.size(), 0.0f);
      std::vector<float> out1(in.size());
      for (std::size_t done = 0; done < in.size(); done += 32) {
        rig.sound.cutoff.store((done / 32) % 2 ? 0.8f : 0.79f);
        rig.block(in.data() + done, outs[r].data() + done, out1.data() + done, 32);
        rig.host.play(static_cast<double>(done + 32));
      }
    }
    for (std::size_t i = 0; i < in.size(); ++i)
      ASSERT_EQ(bitsOf(outs[0][i]), bitsOf(outs[1][i]))
          << "sample " << i << ", filter " << c.filter << ", smooth " << c.smooth << ", tempo "
          << c.tempo;
  }
}

TEST(EngineProcessBlockTest, ProcessBlockAllocatesNothing) {
  for (int channels : {1, 2}) {
    EngineRig rig(channels);
    std::vector<float> warm;
    playBusyScenario(rig, warm);
    std::vector<float> in = noise(4096), out(4096), out1(4096);
    BlockBuffers buffers;
    buffers.inputs[0] = buffers.inputs[1] = in.data();
    buffers.outputs[0] = out.data();
    buffers.outputs[1] = out1.data();
    gAllocations = 0;
    gCountAllocations = true;
    for (float filter : {0.9f, 0.7f, 0.5f, 0.3f, 0.1f}) {
      rig.sound.filter.store(filter);
      rig.block(buffers, 4096, true);
      rig.block(buffers, 4096, false);
    }
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0) << channels << " channels";
  }
}

}  // namespace
}  // namespace gw
