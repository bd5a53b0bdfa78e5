// The VST 2 plug-in through FormatInstance: parameter points split a block, and each piece
// hears the host's time at its own first sample.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/PluginModule.h"
#include "host/Vst2Instance.h"

namespace {

constexpr int kBlock = 256;
constexpr int kBlocks = 6;
constexpr double kRate = 44100.0;

struct SplitCase {
  const char* name;
  bool playing;
  std::vector<host::ParameterPoint> points;  // in block 2
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

vst::VstTimeInfo timeAt(double samplePos, bool playing) {
  vst::VstTimeInfo t{};
  t.samplePos = samplePos;
  t.sampleRate = kRate;
  t.tempo = 132.0;
  t.ppqPos = samplePos / kRate * t.tempo / 60.0;
  t.flags = vst::kVstTempoValid | vst::kVstPpqPosValid | (playing ? vst::kVstTransportPlaying : 0);
  return t;
}

float input(int frame) { return static_cast<float>((frame * 7919 % 2003) - 1001) / 1001.0f; }

std::unique_ptr<host::FormatInstance> open(std::unique_ptr<host::PluginModule>& module,
                                           const std::string& path) {
  std::string error;
  module = host::PluginModule::open(path, error);
  EXPECT_NE(module, nullptr) << error;
  if (!module) return nullptr;
  auto instance = module->instantiate({}, error);
  EXPECT_NE(instance, nullptr) << error;
  return instance;
}

// Renders kBlocks blocks from song sample 1234567; block 2 carries `points`, either given to the
// instance (`split` false) or carried out here, piece by piece, with the time the host gives
// each piece (`split` true).
std::vector<float> render(host::FormatInstance& fx, const SplitCase& c, bool split) {
  fx.start(kRate, kBlock);
  fx.selectProgram(3);
  // Short steps of a gate that opens and closes, so that where a step falls is heard.
  fx.setParameter(3, 0.0);
  for (int step = 0; step < 16; ++step) fx.setParameter(32 + step, step % 2 ? 0.0 : 1.0);
  fx.setParameter(0, 1.0);
  const int channels = fx.inputs();
  std::vector<std::vector<float>> in(channels, std::vector<float>(kBlock)),
      out(fx.outputs(), std::vector<float>(kBlock));
  std::vector<float> result;
  for (int b = 0; b < kBlocks; ++b) {
    for (int ch = 0; ch < channels; ++ch)
      for (int i = 0; i < kBlock; ++i) in[ch][i] = input(b * kBlock + i + ch * 13);
    const double position = 1234567.0 + (c.playing ? b * kBlock : 0);
    const std::vector<host::ParameterPoint> none;
    const std::vector<host::ParameterPoint>& points = b == 2 ? c.points : none;
    std::vector<const float*> ins;
    std::vector<float*> outs;
    auto piece = [&](int first, int frames) {
      ins.clear();
      outs.clear();
      for (auto& ch : in) ins.push_back(ch.data() + first);
      for (auto& ch : out) outs.push_back(ch.data() + first);
      const vst::VstTimeInfo t = timeAt(position + (c.playing ? first : 0), c.playing);
      fx.process(ins.data(), outs.data(), frames, &t, nullptr, 0);
    };
    if (split) {
      int done = 0;
      for (const host::ParameterPoint& p : points) {
        if (p.offset > done) piece(done, p.offset - done);
        done = std::max(done, p.offset);
        fx.setParameter(p.index, p.value);
      }
      piece(done, kBlock - done);
    } else {
      for (auto& ch : in) ins.push_back(ch.data());
      for (auto& ch : out) outs.push_back(ch.data());
      const vst::VstTimeInfo t = timeAt(position, c.playing);
      fx.process(ins.data(), outs.data(), kBlock, &t, points.data(), points.size());
    }
    for (auto& ch : out) result.insert(result.end(), ch.begin(), ch.end());
  }
  fx.stop();
  return result;
}

class Vst2InstanceSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Vst2InstanceSplitTest, PointsSplitTheBlockAndEachPieceHearsItsOwnTime) {
  for (const std::string& path : {host::defaultPluginPath(), host::stereoPluginPath()}) {
    std::unique_ptr<host::PluginModule> moduleA, moduleB;
    auto a = open(moduleA, path);
    auto b = open(moduleB, path);
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->format(), "vst2");
    const std::vector<float> given = render(*a, GetParam(), false);
    const std::vector<float> carried = render(*b, GetParam(), true);
    ASSERT_EQ(given.size(), carried.size());
    EXPECT_EQ(std::memcmp(given.data(), carried.data(), given.size() * sizeof(float)), 0) << path;
  }
}

// Factor 0 (x 1) to x 12, step values, the filter, the pattern: at the start, inside, at the
// last sample, several at one offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vst2InstanceSplitTest,
    ::testing::Values(SplitCase{"playing_inside", true, {{100, 3, 1.0}, {101, 32, 0.0}}},
                      SplitCase{"stopped_inside", false, {{100, 3, 1.0}, {101, 32, 0.0}}},
                      SplitCase{"first_and_last", true, {{0, 5, 0.2}, {255, 5, 0.9}}},
                      SplitCase{"one_offset", true, {{64, 8, 0.5}, {64, 7, 0.6}, {64, 5, 0.1}}},
                      SplitCase{
                          "pattern_burst", true, {{10, 7, 0.1}, {11, 7, 0.5}, {200, 7, 1.0}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A point takes effect at its own offset, not at the block's start.
TEST(Vst2Instance, APointTakesEffectAtItsOffset) {
  std::unique_ptr<host::PluginModule> moduleA, moduleB;
  auto a = open(moduleA, host::defaultPluginPath());
  auto b = open(moduleB, host::defaultPluginPath());
  ASSERT_TRUE(a && b);
  const SplitCase c{"factor", true, {{100, 3, 1.0}}};
  const std::vector<float> given = render(*a, c, false);
  SplitCase atStart = c;
  atStart.points[0].offset = 0;
  const std::vector<float> early = render(*b, atStart, false);
  EXPECT_NE(std::memcmp(given.data(), early.data(), given.size() * sizeof(float)), 0);
}

TEST(PluginModule, RefusesAChoiceInAFileOfOnePlugin) {
  std::string error;
  EXPECT_EQ(host::PluginModule::open(host::defaultPluginPath() + "#other", error), nullptr);
  EXPECT_NE(error.find("holds one plug-in"), std::string::npos) << error;
  EXPECT_EQ(host::pluginFileOf(host::defaultPluginPath() + "#x.y"), host::defaultPluginPath());
}

}  // namespace
