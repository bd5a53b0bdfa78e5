#include "tests/integration/support/GoldenScenario.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace golden {
namespace {

constexpr double kSampleRate = 44100.0;
constexpr std::int64_t kSongSamples = 3 * 44100;

// Random numbers from the raw generator only: its sequence is fixed by the standard,
// whereas the library's distributions may differ between standard libraries.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  float unit() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::mt19937 engine_;
};

class Fnv1a {
 public:
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (bits >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A saw chord with some noise and a stretch of DC: material that opens every filter.
float inputSample(std::int64_t i, Dice& dice) {
  if (i > 60000 && i < 66000) return 0.5f;
  const float t = static_cast<float>(i % 44100) / 44100.0f;
  float s = 0.0f;
  for (float f : {110.0f, 138.59f, 164.81f}) {
    const float phase = t * f - std::floor(t * f);
    s += 0.2f * (2.0f * phase - 1.0f);
  }
  return s + 0.1f * (dice.unit() - 0.5f);
}

const float kFilterValues[] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};

}  // namespace

ScenarioResult playScenario(host::Host& host, host::Plugin& plugin) {
  Dice dice(20261222);
  ScenarioResult result{0, 0, 0, true, 0.0};
  double energy = 0.0;
  Fnv1a hash;

  vst::VstTimeInfo time{};
  time.sampleRate = kSampleRate;
  time.tempo = 128.0;
  time.flags = vst::kVstTempoValid;
  host.answers.timeInfo = time;
  host.answers.tempoAt = 1300000;

  plugin.dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
  plugin.dispatch(vst::effSetBlockSize, 0, 1024);
  plugin.dispatch(vst::effMainsChanged, 0, 1);

  // Every stored pattern of the first program filled at random, then the sound set up.
  plugin.setProgram(0);
  for (int index = 80; index < 559; ++index) plugin.setParameter(index, dice.unit());
  const float sound[] = {0.9f, 0.1f, 0.2f, 0.3f, 0.0f, 0.8f, 0.6f};
  for (int index = 0; index < 7; ++index) plugin.setParameter(index, sound[index]);
  plugin.setParameter(8, 1.0f);
  plugin.setParameter(7, 2.0f / 9.0f);
  host.clearCalls();

  std::vector<float> input, out0, out1;
  bool playing = false;
  double position = 0.0;
  std::int64_t done = 0;
  while (done < kSongSamples) {
    // Between blocks, what a user and a song automation would do.
    if (dice.chance(4)) time.tempo = 60.0 + 120.0 * dice.unit();
    if (dice.chance(3)) {
      playing = !playing;
      if (dice.chance(50)) position = dice.chance(20) ? -20000.0 : position + dice.below(50000);
    }
    if (dice.chance(2)) position = 1e6 * dice.unit() - 2e5;
    if (dice.chance(5)) plugin.setParameter(8, kFilterValues[dice.below(5)]);
    if (dice.chance(4)) plugin.setParameter(4, dice.chance(30) ? 0.0f : dice.unit());
    if (dice.chance(3)) plugin.setParameter(7, static_cast<float>(dice.below(10)) / 9.0f);
    if (dice.chance(3)) plugin.setParameter(3, dice.unit());
    // Each index is drawn before its value: the order of function arguments is unspecified.
    if (dice.chance(6)) {
      const int step = 32 + dice.below(48);
      plugin.setParameter(step, dice.unit());
    }
    if (dice.chance(3)) {
      const int cutoffOrRez = 5 + dice.below(2);
      plugin.setParameter(cutoffOrRez, dice.unit());
    }
    if (dice.chance(2)) {
      const int mixOrSlew = dice.below(3);
      plugin.setParameter(mixOrSlew, dice.unit());
    }
    const bool noTimeInfo = dice.chance(3);

    time.samplePos = position;
    time.flags = vst::kVstTempoValid | (playing ? vst::kVstTransportPlaying : 0);
    if (noTimeInfo)
      host.answers.timeInfo.reset();
    else
      host.answers.timeInfo = time;

    int frames = dice.chance(5) ? dice.below(2) : 1 + dice.below(1024);
    if (frames > kSongSamples - done) frames = static_cast<int>(kSongSamples - done);
    input.resize(frames > 0 ? frames : 1);
    out0.assign(input.size(), 0.25f);
    out1.assign(input.size(), 0.5f);
    for (int i = 0; i < frames; ++i) input[i] = inputSample(done + i, dice);
    float* inputs[2] = {input.data(), input.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    if (dice.chance(15))
      plugin.process(inputs, outputs, frames);
    else
      plugin.processReplacing(inputs, outputs, frames);

    for (int i = 0; i < frames; ++i) {
      hash.add(out0[i]);
      hash.add(out1[i]);
      energy += static_cast<double>(out0[i]) * out0[i];
      if (!std::isfinite(out0[i]) || !std::isfinite(out1[i])) result.finite = false;
    }
    done += frames;
    if (playing) position += frames;
  }
  plugin.dispatch(vst::effMainsChanged, 0, 0);
  result.hash = hash.value();
  result.samples = done;
  result.rms = done > 0 ? std::sqrt(energy / static_cast<double>(done)) : 0.0;
  result.automations = static_cast<int>(host.callsOf(vst::audioMasterAutomate).size());
  return result;
}

}  // namespace golden
