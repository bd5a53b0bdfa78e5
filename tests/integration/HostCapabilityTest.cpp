// What the construction queries change, heard through the processed sound: the same program
// rendered for hosts that answer differently. Only the exact product string "Buzz" makes the
// plug-in ignore the song position; any non-zero answer to "sendVstTimeInfo" (-1 included)
// makes it take the tempo from the time record; a tempo-at answer is the fallback.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

struct HostSetup {
  std::optional<std::string> product = std::string("Plain Host");
  vst::intptr sendsTimeInfo = 1;
  vst::intptr tempoAt = 0;  // tempo x 10000
  double tempo = 120.0;     // in the time record, flagged valid
  double samplePos = 0.0;
};

// The first output of one block of constant input from a fresh instance whose pattern opens
// the gate in step 0 only, at full wet share and the fastest gate slew.
std::vector<float> render(const HostSetup& setup) {
  TestInstallation installation;
  installation.writeBank(emptyBank());
  host::Host host;
  host.answers.productString = setup.product;
  host.answers.canDo["sendVstTimeInfo"] = setup.sendsTimeInfo;
  host.answers.tempoAt = setup.tempoAt;
  vst::VstTimeInfo time{};
  time.samplePos = setup.samplePos;
  time.sampleRate = 44100.0;
  time.tempo = setup.tempo;
  time.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
  host.answers.timeInfo = time;
  CreatedInstance created = installation.instantiate(host);
  if (!created.plugin) {
    ADD_FAILURE() << "no instance";
    return {};
  }
  host::Plugin& plugin = *created.plugin;
  plugin.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  plugin.setParameter(0, 1.0f);  // only the gated signal
  plugin.setParameter(1, 0.0f);  // fastest gate slew
  for (int step = 0; step < 16; ++step) plugin.setParameter(32 + step, step == 0 ? 1.0f : 0.0f);

  constexpr int kFrames = 8192;
  std::vector<float> in(kFrames, 0.5f), silent(kFrames, 0.0f), out0(kFrames), out1(kFrames);
  float* inputs[] = {in.data(), silent.data()};
  float* outputs[] = {out0.data(), out1.data()};
  plugin.processReplacing(inputs, outputs, kFrames);
  return out0;
}

HostSetup at(HostSetup setup, double samplePos) {
  setup.samplePos = samplePos;
  return setup;
}

HostSetup product(std::optional<std::string> text) {
  HostSetup setup;
  setup.product = std::move(text);
  return setup;
}

constexpr double kHalfBeat = 11025.0;  // at 120 bpm and 44100 Hz: step 8 of a one-beat cycle

TEST(HostCapabilityTest, RenderingIsSensitiveToPositionAndTempo) {
  const std::vector<float> reference = render(HostSetup{});
  ASSERT_EQ(reference, render(HostSetup{})) << "the same host renders differently";
  EXPECT_NE(reference, render(at(HostSetup{}, kHalfBeat)));
  HostSetup slower;
  slower.tempo = 60.0;
  EXPECT_NE(reference, render(slower));
}

TEST(HostCapabilityTest, OnlyTheExactProductStringBuzzIgnoresTheSongPosition) {
  const std::vector<float> fromStart = render(HostSetup{});
  const std::vector<float> moved = render(at(HostSetup{}, kHalfBeat));
  EXPECT_EQ(render(at(product("Buzz"), kHalfBeat)), fromStart);
  for (const char* other : {"Buzz2", "buzz", "Buzz ", "Buz"}) {
    EXPECT_EQ(render(at(product(other), kHalfBeat)), moved) << other;
  }
  EXPECT_EQ(render(at(product(std::nullopt), kHalfBeat)), moved) << "a host without a name";
}

TEST(HostCapabilityTest, TempoSourceFollowsTheCapabilityAnswers) {
  HostSetup record60;
  record60.tempo = 60.0;
  const std::vector<float> at60 = render(record60);

  HostSetup saysNo = record60;  // any answer but 0 counts as yes
  saysNo.sendsTimeInfo = -1;
  EXPECT_EQ(render(saysNo), at60);

  HostSetup tempoAtOnly = record60;  // the record's tempo is not used without the capability
  tempoAtOnly.sendsTimeInfo = 0;
  tempoAtOnly.tempo = 150.0;
  tempoAtOnly.tempoAt = 600000;
  EXPECT_EQ(render(tempoAtOnly), at60);

  HostSetup neither = record60;  // then the tempo is the fixed fallback, not 60
  neither.sendsTimeInfo = 0;
  EXPECT_NE(render(neither), at60);
}

// On x86-64 the tempo-at answer is 64 bits wide: one beyond 32 bits is no tempo, so the clock
// keeps the tempo it started with (the fixed fallback's), never the tempo of the low half.
TEST(HostCapabilityTest, TempoAtAnswerBeyond32BitsIsNoTempo) {
  if (sizeof(vst::intptr) < 8) GTEST_SKIP() << "the answer is 32 bits wide here";
  HostSetup neither;
  neither.sendsTimeInfo = 0;
  neither.tempo = 150.0;
  HostSetup lowHalf = neither;
  lowHalf.tempoAt = 600000;
  HostSetup wide = neither;
  wide.tempoAt = static_cast<vst::intptr>((std::int64_t{1} << 32) + 600000);
  const std::vector<float> rendered = render(wide);
  EXPECT_NE(rendered, render(lowHalf));
  EXPECT_EQ(rendered, render(neither));
}

}  // namespace
}  // namespace gwit
