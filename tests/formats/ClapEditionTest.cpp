// Gatewright.clap against the VST 2 plug-in of the same edition: the same input, time and
// parameter points give the same bits, with no events and with a table of event patterns
// (the VST 2 plug-in driven with the same splits and writes).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/PluginModule.h"

namespace {

// Renders one repeatable noise signal through a plug-in instance block by block, feeding it the
// time info and parameter points of a named pattern, and gathers the output samples in one vector.
// Each test loads its formats of the mono or stereo edition, renders them one after the other with
// the same pattern and compares the vectors bit by bit. Nothing carries over between renders, as
// noise seed and song position start afresh in each.
constexpr double kRate = 44100.0;

std::string clapPath(bool stereo) {
  return host::executableFolder() + "/Gatewright.clap#" +
         (stereo ? "com.brightloom.gatewright-stereo" : "com.brightloom.gatewright");
}

// Members are destroyed in reverse order, so the instance goes before the module it came from;
// keep `module` declared first.
struct Loaded {
  std::unique_ptr<host::PluginModule> module;
  std::unique_ptr<host::FormatInstance> fx;
};

Loaded load(const std::string& path) {
  Loaded l;
  std::string error;
  l.module = host::PluginModule::open(path, error);
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed load
  // therefore comes back with a null `fx`, which the tests must check before rendering.
  EXPECT_NE(l.module, nullptr) << error;
  if (l.module) l.fx = l.module->instantiate({}, error);
  EXPECT_NE(l.fx, nullptr) << error;
  return l;
}

enum class Time { playing, stopped, none };

struct Pattern {
  const char* name;
  Time time;
  std::vector<int> blocks;  // sizes, used in turn
  // The points of block `b` of `frames` samples.
  std::function<std::vector<host::ParameterPoint>(int b, int frames)> points;
};

// The state wraps modulo 2^32 and is read as signed, which puts samples between -1 and 1: seed
// 12345 steps to 87628868, giving about 0.0408.
float noise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f;
}

// Renders 40 blocks; answers the outputs of the edition's channels, in order.
std::vector<float> render(host::FormatInstance& fx, int channels, const Pattern& p) {
  // The instance is started with the largest block of the pattern, and the buffers are sized for
  // it, so the pointers taken once below serve shorter blocks too.
  int largest = 1;
  for (int b : p.blocks) largest = std::max(largest, b);
  fx.start(kRate, largest);
  std::vector<std::vector<float>> in(fx.inputs(), std::vector<float>(largest)),
      out(fx.outputs(), std::vector<float>(largest));
  std::vector<const float*> ins;
  std::vector<float*> outs;
  for (auto& c : in) ins.push_back(c.data());
  for (auto& c : out) outs.push_back(c.data());
  std::uint32_t seed = 12345;
  double position = 1234567.0;
  std::vector<float> result;
  for (int b = 0; b < 40; ++b) {
    const int frames = p.blocks[static_cast<std::size_t>(b) % p.blocks.size()];
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < static_cast<int>(in.size()); ++c)
        in[c][i] = c < channels ? noise(seed) : 0.0f;
    vst::VstTimeInfo t{};
    t.samplePos = position;
    t.sampleRate = kRate;
    t.tempo = 128.0;
    // Samples to quarter notes: 1234567 / 44100 * 128 / 60 is about 59.72.
    t.ppqPos = position / kRate * t.tempo / 60.0;
    t.flags = vst::kVstTempoValid | vst::kVstPpqPosValid |
              (p.time == Time::playing ? vst::kVstTransportPlaying : 0);
    const std::vector<host::ParameterPoint> points = p.points(b, frames);
    fx.process(ins.data(), outs.data(), frames, p.time == Time::none ? nullptr : &t, points.data(),
               points.size());
    // Channels follow one another within each block, so with stereo blocks of 256, index 256 is
    // the second channel's first sample.
    for (int c = 0; c < channels; ++c)
      result.insert(result.end(), out[c].begin(), out[c].begin() + frames);
    // When stopped, every block reports the same position, with tempo and position still flagged
    // valid.
    if (p.time == Time::playing) position += frames;
  }
  fx.stop();
  return result;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Pattern's namespace; it
// makes failures show the pattern's name.
void PrintTo(const Pattern& p, std::ostream* out) { *out << p.name; }

std::vector<host::ParameterPoint> none(int, int) { return {}; }

const Pattern kPatterns[] = {
    {"no_events", Time::playing, {512}, none},
    {"no_events_varied_blocks", Time::playing, {1, 333, 64, 4096, 7}, none},
    {"no_events_stopped", Time::stopped, {256}, none},
    {"no_events_no_time", Time::none, {256}, none},
    {"one_per_block",
     Time::playing,
     {256},
     [](int b, int frames) {
       // Offset 85 of 256, with the value climbing from 0 to 1 over seven blocks.
       return std::vector<host::ParameterPoint>{{frames / 3, 5, (b % 7) / 6.0}};
     }},
    {"every_32_samples",
     Time::playing,
     {512},
     [](int b, int frames) {
       std::vector<host::ParameterPoint> v;
       // Sixteen points for 512 samples: odd ones write parameter 6, even ones 32, 34 and so on to
       // 46. In block 1, offset 32 gives 39 % 11 = 6, so 0.6.
       for (int o = 0; o < frames; o += 32)
         v.push_back({o, (o / 32) % 2 ? 6 : 32 + (o / 32) % 16, ((b * 7 + o) % 11) / 10.0});
       return v;
     }},
    {"first_and_last_sample",
     Time::playing,
     {300},
     [](int b, int frames) {
       return std::vector<host::ParameterPoint>{{0, 3, (b % 12) / 11.0},
                                                {frames - 1, 8, (b % 5) / 4.0}};
     }},
    {"pattern_bursts",
     Time::playing,
     {256},
     [](int b, int) {
       // Two blocks in three have no points, so what a burst set must also hold across event-free
       // blocks.
       if (b % 3) return std::vector<host::ParameterPoint>{};
       return std::vector<host::ParameterPoint>{
           {10, 7, 0.1}, {11, 7, 0.5}, {12, 7, (b % 10) / 9.0}, {200, 7, 1.0}, {201, 40, 0.0}};
     }},
    {"events_stopped",
     Time::stopped,
     {256},
     [](int b, int) {
       return std::vector<host::ParameterPoint>{{100, 3, (b % 12) / 11.0}};
     }},
    {"events_no_time",
     Time::none,
     {256},
     [](int b, int) {
       return std::vector<host::ParameterPoint>{{17, 7, (b % 10) / 9.0}, {90, 5, 0.25}};
     }},
};

class ClapEditionTest : public ::testing::TestWithParam<std::tuple<bool, Pattern>> {};

TEST_P(ClapEditionTest, GivesTheBitsOfTheVst2Edition) {
  const bool stereo = std::get<0>(GetParam());
  const Pattern& pattern = std::get<1>(GetParam());
  Loaded vst2 = load(stereo ? host::stereoPluginPath() : host::defaultPluginPath());
  Loaded clap = load(clapPath(stereo));
  ASSERT_TRUE(vst2.fx && clap.fx);
  ASSERT_STREQ(clap.fx->format(), "clap");
  const int channels = stereo ? 2 : 1;
  ASSERT_EQ(clap.fx->inputs(), channels);
  const std::vector<float> expected = render(*vst2.fx, channels, pattern);
  const std::vector<float> got = render(*clap.fx, channels, pattern);
  ASSERT_EQ(expected.size(), got.size());
  std::size_t first = 0;
  // memcmp compares bits, so 0.0 and -0.0 differ while identical NaNs match. The size check above
  // keeps the index within both vectors.
  while (first < got.size() && std::memcmp(&got[first], &expected[first], sizeof(float)) == 0)
    ++first;
  EXPECT_EQ(first, got.size()) << "first different sample " << first;
}

// The VST 3 plug-in through the same table: the VST 2 edition's bits, and so CLAP's for the
// same changes (both are compared here, so a fault in either shows as a difference).
TEST_P(ClapEditionTest, Vst3GivesTheBitsOfTheVst2EditionAndOfClap) {
  const bool stereo = std::get<0>(GetParam());
  const Pattern& pattern = std::get<1>(GetParam());
  Loaded vst2 = load(stereo ? host::stereoPluginPath() : host::defaultPluginPath());
  Loaded clap = load(clapPath(stereo));
  Loaded vst3 = load(host::executableFolder() + "/Gatewright.vst3#" +
                     (stereo ? "Gatewright Stereo" : "Gatewright"));
  ASSERT_TRUE(vst2.fx && clap.fx && vst3.fx);
  ASSERT_STREQ(vst3.fx->format(), "vst3");
  const int channels = stereo ? 2 : 1;
  ASSERT_EQ(vst3.fx->inputs(), channels);
  const std::vector<float> expected = render(*vst2.fx, channels, pattern);
  const std::vector<float> fromClap = render(*clap.fx, channels, pattern);
  const std::vector<float> got = render(*vst3.fx, channels, pattern);
  ASSERT_EQ(expected.size(), got.size());
  // The length depends only on channels and pattern, so the size check against VST 2 covers the
  // CLAP render too.
  for (const std::vector<float>* other : {&expected, &fromClap}) {
    std::size_t first = 0;
    while (first < got.size() && std::memcmp(&got[first], &(*other)[first], sizeof(float)) == 0)
      ++first;
    EXPECT_EQ(first, got.size()) << "first sample unlike "
                                 << (other == &expected ? "VST 2" : "CLAP") << ": " << first;
  }
}

// Both editions times ten patterns; the names become test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Patterns, ClapEditionTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kPatterns)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, Pattern>>& info) {
                           return std::string(std::get<0>(info.param) ? "stereo_" : "mono_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
