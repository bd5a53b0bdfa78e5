// The CLAP test host against a small CLAP file of its own (fixtures/ProbeClap.cpp): choosing
// a plug-in of the file, parameter points as sample-accurate events, the transport it
// hands over, and state through streams that read little at a time or fail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ClapInstance.h"
#include "host/ExecutablePath.h"
#include "host/PluginModule.h"

namespace {

// The path has no "#" part; tests add one to name a plug-in of the file.
std::string probePath() { return host::executableFolder() + "/probe.clap"; }

// Members are destroyed in reverse order, so the instance goes before the module it was made from.
// Keep `module` declared first.
struct Opened {
  std::unique_ptr<host::PluginModule> module;
  std::unique_ptr<host::FormatInstance> instance;
};

// Failures are recorded with EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value. A failed open or instantiate leaves `instance` null, so callers check that one
// member before going on.
Opened open(const std::string& path, int channels = 1) {
  Opened o;
  std::string error;
  o.module = host::PluginModule::open(path, error);
  EXPECT_NE(o.module, nullptr) << error;
  if (!o.module) return o;
  host::InstanceSetup setup;
  setup.channels = channels;
  o.instance = o.module->instantiate(setup, error);
  EXPECT_NE(o.instance, nullptr) << error;
  return o;
}

TEST(ClapHost, ChoosesAPluginOfTheFileByIdOrByChannels) {
  struct Case {
    std::string suffix;
    int channels;
    const char* id;  // null: none is made
  };
  // Without a suffix the channel count chooses; with one the id wins, so "#org.example.probe"
  // asked for with 2 channels still gives the one-input plug-in.
  const Case cases[] = {{"", 1, "org.example.probe"},
                        {"", 2, "org.example.probe-stereo"},
                        {"#org.example.probe-stereo", 1, "org.example.probe-stereo"},
                        {"#org.example.probe", 2, "org.example.probe"},
                        {"#org.example.none", 1, nullptr}};
  for (const Case& c : cases) {
    std::string error;
    // Opening succeeds even for an id the file does not hold. The unknown id is refused only by
    // instantiate, whose error has to name it.
    auto module = host::PluginModule::open(probePath() + c.suffix, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_STREQ(module->format(), "clap");
    host::InstanceSetup setup;
    setup.channels = c.channels;
    auto instance = module->instantiate(setup, error);
    if (!c.id) {
      EXPECT_EQ(instance, nullptr) << c.suffix;
      EXPECT_NE(error.find("org.example.none"), std::string::npos) << error;
      continue;
    }
    ASSERT_NE(instance, nullptr) << error;
    EXPECT_EQ(instance->pluginId(), c.id) << c.suffix;
    EXPECT_EQ(instance->inputs(), instance->pluginId() == "org.example.probe" ? 1 : 2);
  }
}

TEST(ClapHost, RefusesAFileThatIsNoClapFile) {
  std::string error;
  EXPECT_EQ(host::PluginModule::open(host::executableFolder() + "/missing.clap", error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Points become events at their offsets; the plug-in changes the gain at that sample.
TEST(ClapHost, PointsArriveAtTheirSamples) {
  struct Case {
    const char* name;
    std::vector<host::ParameterPoint> points;
    std::vector<float> expected;  // gain per sample of an 8-sample block, from gain 1
  };
  // The gains that reach a sample (0, .25, .5, .75, 1) are exact in a float, so outputs can be
  // compared with ==. The 0.1 is not exact, but 0.75 replaces it at the same offset before any
  // sample is made.
  const Case cases[] = {
      {"none", {}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"start", {{0, 0, 0.5}}, {.5, .5, .5, .5, .5, .5, .5, .5}},
      {"inside", {{3, 0, 0.25}}, {1, 1, 1, .25, .25, .25, .25, .25}},
      {"last", {{7, 0, 0.0}}, {1, 1, 1, 1, 1, 1, 1, 0}},
      {"same_offset_last_wins", {{2, 0, 0.1}, {2, 0, 0.75}}, {1, 1, .75, .75, .75, .75, .75, .75}},
      {"two", {{1, 0, 0.5}, {5, 0, 0.25}}, {1, .5, .5, .5, .5, .25, .25, .25}},
  };
  for (const Case& c : cases) {
    // A new instance for each case starts again at gain 1; a shared one would carry the last
    // case's gain into the next.
    Opened o = open(probePath());
    ASSERT_TRUE(o.instance);
    o.instance->start(48000.0, 8);
    // With an input of ones the output is the gain itself. The output starts at -1, which no case
    // expects, so a sample left unwritten fails the comparison.
    std::vector<float> in(8, 1.0f), out(8, -1.0f);
    const float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    o.instance->process(ins, outs, 8, nullptr, c.points.data(), c.points.size());
    EXPECT_EQ(out, c.expected) << c.name;
    o.instance->stop();
  }
}

TEST(ClapHost, TheTransportCarriesTheSongPosition) {
  Opened o = open(probePath());
  ASSERT_TRUE(o.instance);
  o.instance->start(44100.0, 64);
  std::vector<float> in(64, 0.0f), out(64);
  const float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  // 123456789 lies beyond 2^24, where a float no longer holds every whole number: it would come
  // back as 123456792, so the exact comparison catches a position narrowed on the way.
  for (double position : {0.0, 1.0, 44099.0, 123456789.0}) {
    vst::VstTimeInfo t{};
    t.samplePos = position;
    t.sampleRate = 44100.0;
    t.tempo = 120.0;
    t.flags = vst::kVstTempoValid | vst::kVstTransportPlaying;
    o.instance->process(ins, outs, 64, &t, nullptr, 0);
    EXPECT_EQ(o.instance->parameter(3), position);
  }
  // This follows blocks that had a time, so it also shows that the last position is not kept.
  o.instance->process(ins, outs, 64, nullptr, nullptr, 0);
  EXPECT_EQ(o.instance->parameter(3), -1.0) << "no time: no transport";
}

TEST(ClapHost, ParametersBetweenBlocksAndTheirTexts) {
  Opened o = open(probePath());
  ASSERT_TRUE(o.instance);
  EXPECT_EQ(o.instance->parameterCount(), 4);
  EXPECT_EQ(o.instance->parameterName(0), "Gain");
  // The argument is a parameter id, not a position in the list: there are four parameters, yet id
  // 1 is a gap and id 3 exists.
  EXPECT_EQ(o.instance->parameterName(1), "") << "no parameter has id 1";
  // The instance is never started here, so the new value has to be readable without a processed
  // block.
  o.instance->setParameter(0, 0.125);
  EXPECT_EQ(o.instance->parameter(0), 0.125);
  EXPECT_EQ(o.instance->parameterText(0), "0.125");
}

TEST(ClapHost, StateThroughShortAndFailingStreams) {
  Opened o = open(probePath());
  ASSERT_TRUE(o.instance);
  // loadStateThrough belongs to ClapInstance, not to the general FormatInstance, hence the cast.
  auto* clap = dynamic_cast<host::ClapInstance*>(o.instance.get());
  ASSERT_NE(clap, nullptr);
  o.instance->setParameter(0, 0.375);
  const std::vector<std::uint8_t> saved = o.instance->saveState();
  ASSERT_EQ(saved.size(), 8u);
  o.instance->setParameter(0, 1.0);
  EXPECT_TRUE(clap->loadStateThrough(saved, 1, -1)) << "a byte at a time";
  EXPECT_EQ(o.instance->parameter(0), 0.375);
  // The gain is moved away from the saved 0.375 first, so a load that fails but still applies part
  // of the state would show. Only five of the eight bytes can be read here.
  o.instance->setParameter(0, 1.0);
  EXPECT_FALSE(clap->loadStateThrough(saved, 3, 5)) << "fails after five bytes";
  EXPECT_EQ(o.instance->parameter(0), 1.0);
  EXPECT_FALSE(o.instance->loadState({1, 2, 3})) << "too short";
  EXPECT_EQ(o.instance->parameter(0), 1.0);
}

}  // namespace
