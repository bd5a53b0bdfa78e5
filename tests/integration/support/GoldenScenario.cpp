/*
 * Plays a fixed three-second song of random blocks, parameter changes and transport moves through
 * one or more plug-ins and sums up what each put out. One seeded generator decides the events,
 * block sizes and chord signal, another the noise signal, so the input repeats exactly and each
 * plug-in gets the same calls. After set-up, a loop draws the events, answers the time, fills the
 * signals and runs each plug-in in turn, gathering a hash, an energy sum and the samples. The
 * order of the draws is part of the scenario: one more or less shifts those after it.
 */
#include "tests/integration/support/GoldenScenario.h"

#include <cmath>
#include <cstring>
#include <optional>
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
  // Keeps the top 24 of 32 bits, which a float holds exactly, and divides by 2^24. The largest
  // result is 16777215 / 16777216, so 1.0 is not reached.
  float unit() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  // Uses up one draw whatever the outcome. chance(4) is true for the draws 0 to 3 out of 0 to 99.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::mt19937 engine_;
};

class Fnv1a {
 public:
  // Feeds the bit pattern, low byte first by shifts, so the hash does not depend on the machine's
  // byte order and tells 0.0 from -0.0.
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
  // The DC stretch, samples 60001 to 65999, returns before the noise is drawn and so takes nothing
  // from the dice.
  if (i > 60000 && i < 66000) return 0.5f;
  const float t = static_cast<float>(i % 44100) / 44100.0f;
  float s = 0.0f;
  for (float f : {110.0f, 138.59f, 164.81f}) {
    // The fractional part runs from 0 up to 1, so each of the three saws spans -0.2 to 0.2.
    const float phase = t * f - std::floor(t * f);
    s += 0.2f * (2.0f * phase - 1.0f);
  }
  return s + 0.1f * (dice.unit() - 0.5f);
}

const float kFilterValues[] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};

// Noise from dice of its own, with NaN and infinities at fixed places of the song.
float noiseSample(std::int64_t i, Dice& dice) {
  if ((i >= 20000 && i < 20040) || (i >= 100000 && i < 100005)) return std::nanf("");
  if (i == 50000) return HUGE_VALF;
  if (i == 80000) return -HUGE_VALF;
  return 1.2f * (dice.unit() - 0.5f);
}

// Every performer's plug-in and host, moved together.
class Ensemble {
 public:
  explicit Ensemble(const std::vector<Performer>& performers) : performers_(performers) {}
  void setParameter(vst::int32 index, float value) {
    for (const Performer& p : performers_) p.plugin->setParameter(index, value);
  }
  void dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, float opt = 0.0f) {
    for (const Performer& p : performers_) p.plugin->dispatch(opcode, index, value, nullptr, opt);
  }
  // A tempoAt of 0 keeps the earlier answer, which is how the song loop leaves it alone.
  void answerTime(const std::optional<vst::VstTimeInfo>& time, vst::intptr tempoAt) {
    for (const Performer& p : performers_) {
      p.host->answers.timeInfo = time;
      if (tempoAt != 0) p.host->answers.tempoAt = tempoAt;
    }
  }

 private:
  // A reference: the vector must outlive the ensemble.
  const std::vector<Performer>& performers_;
};

}  // namespace

ScenarioResult playScenario(host::Host& host, host::Plugin& plugin) {
  // Outputs start at 0.25 and 0.5 instead of silence, so a replacing call that added, or an
  // accumulating call that overwrote, would change the result.
  const Performer alone{&host, &plugin, {Signal::kChord, Signal::kChord}, {0.25f, 0.5f}};
  return playScenario(std::vector<Performer>{alone}).front().result;
}

std::vector<PerformedOutputs> playScenario(const std::vector<Performer>& performers) {
  Dice dice(20261222);
  // Separate dice, so that the noise signal does not disturb the draws behind the events and the
  // chord.
  Dice noiseDice(20261224);
  Ensemble all(performers);
  std::vector<PerformedOutputs> performed(performers.size());
  std::vector<Fnv1a> hashes(performers.size());
  std::vector<double> energy(performers.size(), 0.0);
  for (PerformedOutputs& p : performed) p.result = ScenarioResult{0, 0, 0, true, 0.0};

  vst::VstTimeInfo time{};
  time.sampleRate = kSampleRate;
  time.tempo = 128.0;
  time.flags = vst::kVstTempoValid;
  all.answerTime(time, 1300000);

  all.dispatch(vst::effSetSampleRate, 0, 0, static_cast<float>(kSampleRate));
  all.dispatch(vst::effSetBlockSize, 0, 1024);
  all.dispatch(vst::effMainsChanged, 0, 1);

  // Every stored pattern of the first program filled at random, then the sound set up.
  all.dispatch(vst::effSetProgram, 0, 0);
  for (int index = 80; index < 559; ++index) all.setParameter(index, dice.unit());
  const float sound[] = {0.9f, 0.1f, 0.2f, 0.3f, 0.0f, 0.8f, 0.6f};
  for (int index = 0; index < 7; ++index) all.setParameter(index, sound[index]);
  all.setParameter(8, 1.0f);
  all.setParameter(7, 2.0f / 9.0f);
  // Drops the calls made during set-up, so they do not enter the automation count at the end.
  for (const Performer& p : performers) p.host->clearCalls();

  std::vector<float> signals[2];
  std::vector<float> out0, out1;
  bool playing = false;
  double position = 0.0;
  std::int64_t done = 0;
  while (done < kSongSamples) {
    // Between blocks, what a user and a song automation would do. Each value is drawn
    // before it is handed on: the order of function arguments is unspecified.
    if (dice.chance(4)) time.tempo = 60.0 + 120.0 * dice.unit();
    if (dice.chance(3)) {
      playing = !playing;
      // When the transport toggles, the position also jumps half the time: one jump in five goes
      // to -20000, before the song's start, the rest forward by up to 49999 samples.
      if (dice.chance(50)) position = dice.chance(20) ? -20000.0 : position + dice.below(50000);
    }
    if (dice.chance(2)) position = 1e6 * dice.unit() - 2e5;
    if (dice.chance(5)) {
      const float filter = kFilterValues[dice.below(5)];
      all.setParameter(8, filter);
    }
    if (dice.chance(4)) {
      const float shuffle = dice.chance(30) ? 0.0f : dice.unit();
      all.setParameter(4, shuffle);
    }
    if (dice.chance(3)) {
      const float pattern = static_cast<float>(dice.below(10)) / 9.0f;
      all.setParameter(7, pattern);
    }
    if (dice.chance(3)) {
      const float factor = dice.unit();
      all.setParameter(3, factor);
    }
    if (dice.chance(6)) {
      const int step = 32 + dice.below(48);
      const float value = dice.unit();
      all.setParameter(step, value);
    }
    if (dice.chance(3)) {
      const int cutoffOrRez = 5 + dice.below(2);
      const float value = dice.unit();
      all.setParameter(cutoffOrRez, value);
    }
    if (dice.chance(2)) {
      const int mixOrSlew = dice.below(3);
      const float value = dice.unit();
      all.setParameter(mixOrSlew, value);
    }
    const bool noTimeInfo = dice.chance(3);

    time.samplePos = position;
    time.flags = vst::kVstTempoValid | (playing ? vst::kVstTransportPlaying : 0);
    all.answerTime(noTimeInfo ? std::nullopt : std::optional<vst::VstTimeInfo>(time), 0);

    // About one block in twenty has 0 or 1 frames, the others 1 to 1024, the block size announced
    // above. An empty block leaves done alone but the dice move on, so the loop still ends.
    int frames = dice.chance(5) ? dice.below(2) : 1 + dice.below(1024);
    if (frames > kSongSamples - done) frames = static_cast<int>(kSongSamples - done);
    // At least one element, so data() gives a usable pointer even for an empty block.
    for (std::vector<float>& signal : signals) signal.resize(frames > 0 ? frames : 1);
    for (int i = 0; i < frames; ++i) signals[0][i] = inputSample(done + i, dice);
    for (int i = 0; i < frames; ++i) signals[1][i] = noiseSample(done + i, noiseDice);
    const bool accumulating = dice.chance(15);

    for (std::size_t k = 0; k < performers.size(); ++k) {
      const Performer& p = performers[k];
      out0.assign(signals[0].size(), p.priorOutput[0]);
      out1.assign(signals[0].size(), p.priorOutput[1]);
      // Signal's values serve as indices, so they must match the order of the fills above: chord
      // 0, noise 1.
      float* inputs[2] = {signals[static_cast<int>(p.inputs[0])].data(),
                          signals[static_cast<int>(p.inputs[1])].data()};
      float* outputs[2] = {out0.data(), out1.data()};
      if (accumulating)
        p.plugin->process(inputs, outputs, frames);
      else
        p.plugin->processReplacing(inputs, outputs, frames);

      ScenarioResult& result = performed[k].result;
      for (int i = 0; i < frames; ++i) {
        hashes[k].add(out0[i]);
        hashes[k].add(out1[i]);
        // Only the first output counts towards the rms, while the hash and the finite check take
        // both.
        energy[k] += static_cast<double>(out0[i]) * out0[i];
        if (!std::isfinite(out0[i]) || !std::isfinite(out1[i])) result.finite = false;
      }
      performed[k].outputs[0].insert(performed[k].outputs[0].end(), out0.begin(),
                                     out0.begin() + frames);
      performed[k].outputs[1].insert(performed[k].outputs[1].end(), out1.begin(),
                                     out1.begin() + frames);
    }
    done += frames;
    // The song position stands still while stopped, but done counts each processed sample.
    if (playing) position += frames;
  }
  all.dispatch(vst::effMainsChanged, 0, 0);
  for (std::size_t k = 0; k < performers.size(); ++k) {
    ScenarioResult& result = performed[k].result;
    result.hash = hashes[k].value();
    result.samples = done;
    result.rms = done > 0 ? std::sqrt(energy[k] / static_cast<double>(done)) : 0.0;
    result.automations =
        static_cast<int>(performers[k].host->callsOf(vst::audioMasterAutomate).size());
  }
  return performed;
}

}  // namespace golden
