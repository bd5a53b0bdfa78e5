/*
 * Builds repeatable test songs and renders them through two plug-in formats so that the results
 * can be compared bit by bit. makeSong turns a seed into blocks, and songFrames gives the length
 * that makeInput has to fill. play hands each block to an instance whole, with its points, while
 * Vst2Player::play cuts the block at those points. Both renderers walk input and output with one
 * running frame offset, so the input must be at least as long as the song. Vst2Player::start has
 * to come before its play. Loading failures throw, so callers never get a null instance.
 */
#include "tests/vst3/Vst3Rig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include "host/ExecutablePath.h"

namespace vst3test {
namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::string bundlePath() { return host::executableFolder() + "/Gatewright.vst3"; }

const host::Vst3Module& module() {
  // A function-local static: the first call loads the module and later calls share it. If the load
  // throws, the static stays uninitialised and the next call tries again.
  static std::unique_ptr<host::Vst3Module> loaded = [] {
    std::string error;
    auto m = host::Vst3Module::open(bundlePath(), error);
    if (!m) throw std::runtime_error("cannot load the bundle: " + error);
    return m;
  }();
  return *loaded;
}

std::unique_ptr<host::Vst3Instance> makeVst3(Edition edition, const host::Vst3Options& options) {
  std::string error;
  auto instance = host::Vst3Instance::create(
      module(), edition == Edition::mono ? "Gatewright" : "Gatewright Stereo", 0, options, error);
  if (!instance) throw std::runtime_error("no instance: " + error);
  return instance;
}

std::vector<SongBlock> makeSong(const SongOptions& options) {
  // Every draw below advances this one generator, so adding, removing or reordering a draw changes
  // the rest of the song for a given seed.
  std::mt19937 random(options.seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto unitValue = [&] {
    // Drawn as float and then widened, so the cast back to float in Vst2Player::play loses
    // nothing.
    return static_cast<double>(std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
  };
  auto valueIndex = [&] {
    const int kind = pick(4);
    if (kind == 0) return pick(9);         // the named parameters
    // The ranges are 32 to 79 here and 80 to 558 on the next line.
    if (kind == 1) return 32 + pick(48);   // the live pattern
    if (kind == 2) return 80 + pick(479);  // the stored patterns
    return pick(2) == 0 ? 7 : 8;           // Pattern and Filter, often
  };
  // Vst2Player::start needs a maxBlock of at least the largest size here, 512.
  static const std::int32_t kSizes[] = {512, 256, 64, 1, 37, 100, 480, 2};

  std::vector<SongBlock> song;
  bool playing = true;
  double tempo = 120.0;
  double position = 0.0;  // song samples
  for (int b = 0; b < options.blocks; ++b) {
    SongBlock block;
    block.frames = kSizes[pick(8)];
    if (chance(0.04)) playing = !playing;
    if (chance(0.03)) tempo = 70.0 + pick(120);
    if (chance(0.02)) position = static_cast<double>(pick(400000));
    block.hasTime = !chance(0.03);
    vst::VstTimeInfo& t = block.time;
    t.samplePos = position;
    t.sampleRate = options.sampleRate;
    t.tempo = tempo;
    // Quarter notes from the song's start at the current tempo: sample 44100 at 44.1 kHz and 120
    // bpm gives 2.0. A tempo change therefore makes this jump even where samplePos runs on.
    t.ppqPos = position / options.sampleRate * tempo / 60.0;
    // Bars are four quarters long: a ppqPos of 9.5 gives 8.0.
    t.barStartPos = std::floor(t.ppqPos / 4.0) * 4.0;
    t.timeSigNumerator = 4;
    t.timeSigDenominator = 4;
    t.flags = vst::kVstPpqPosValid | vst::kVstBarsValid | vst::kVstTimeSigValid;
    if (playing) t.flags |= vst::kVstTransportPlaying;
    // Without the flag the tempo field is still filled in; only its validity is withdrawn.
    if (!chance(0.08)) t.flags |= vst::kVstTempoValid;
    if (chance(0.1)) block.before.emplace_back(valueIndex(), unitValue());
    // Blocks 0, 40, 80, 120 and 160 set 0.1, 0.3, 0.5, 0.7 and 0.9, then the cycle repeats. Coming
    // last in the list, it overrides a random change of parameter 8 just above.
    if (b % 40 == 0) block.before.emplace_back(8, 0.1 + 0.2 * ((b / 40) % 5));  // every filter
    if (options.automation) {
      // Points at distinct offsets: a VST 3 host's queues order the points of one parameter,
      // not those of different parameters at the same sample.
      const int count = pick(5);
      for (int i = 0; i < count; ++i) {
        const std::int32_t offset = pick(block.frames);
        bool taken = false;
        for (const host::ParameterPoint& p : block.points) taken = taken || p.offset == offset;
        if (!taken) block.points.push_back({offset, valueIndex(), unitValue()});
      }
      // Vst2Player::play walks the points once from front to back and relies on ascending offsets.
      std::stable_sort(block.points.begin(), block.points.end(),
                       [](const host::ParameterPoint& a, const host::ParameterPoint& b) {
                         return a.offset < b.offset;
                       });
    }
    // Advanced only after the block's time was filled in, so that time belongs to its first
    // sample. While stopped, successive blocks repeat the same position unless a jump intervenes.
    if (playing) position += block.frames;
    song.push_back(block);
  }
  return song;
}

std::int64_t songFrames(const std::vector<SongBlock>& song) {
  std::int64_t frames = 0;
  for (const SongBlock& b : song) frames += b.frames;
  return frames;
}

std::vector<std::vector<float>> makeInput(int channels, std::int64_t frames, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  std::vector<std::vector<float>> input(static_cast<std::size_t>(channels),
                                        std::vector<float>(static_cast<std::size_t>(frames)));
  for (int c = 0; c < channels; ++c) {
    // The first channel is rooted at 110 Hz, any other at 165 Hz.
    const double root = 110.0 * (c == 0 ? 1.0 : 1.5);
    for (std::int64_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / 44100.0;
      const double chord = std::sin(2 * kPi * root * t) +
                           0.6 * std::sin(2 * kPi * root * 1.26 * t) +
                           0.5 * std::sin(2 * kPi * root * 1.5 * t);
      input[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
          static_cast<float>(0.3 * chord) + noise(random);
    }
  }
  return input;
}

// Sizes the output by the instance's own channel count; the input needs at least as many channels
// as the instance has inputs.
void play(host::FormatInstance& instance, const std::vector<SongBlock>& song,
          const std::vector<std::vector<float>>& input, std::vector<std::vector<float>>& output) {
  const int channels = instance.outputs();
  output.assign(static_cast<std::size_t>(channels),
                std::vector<float>(static_cast<std::size_t>(songFrames(song)), 0.0f));
  std::int64_t at = 0;
  std::vector<const float*> ins(static_cast<std::size_t>(instance.inputs()));
  std::vector<float*> outs(static_cast<std::size_t>(channels));
  for (const SongBlock& block : song) {
    for (const auto& change : block.before) instance.setParameter(change.first, change.second);
    for (std::size_t c = 0; c < ins.size(); ++c) ins[c] = input[c].data() + at;
    for (std::size_t c = 0; c < outs.size(); ++c) outs[c] = output[c].data() + at;
    instance.process(ins.data(), outs.data(), block.frames, block.hasTime ? &block.time : nullptr,
                     block.points.data(), block.points.size());
    at += block.frames;
  }
}

Vst2Player::Vst2Player(Edition edition) : channels_(channelsOf(edition)) {
  std::string error;
  library_ = host::PluginLibrary::open(
      edition == Edition::mono ? host::defaultPluginPath() : host::stereoPluginPath(), error);
  if (!library_) throw std::runtime_error("no VST 2 plug-in: " + error);
  plugin_ = host_.instantiate(*library_);
  if (!plugin_) throw std::runtime_error("the VST 2 plug-in gave no effect");
  host_.setRecordAudioQueries(false);
}

// The effect must go while the host and the library holding its code still exist. The explicit
// reset keeps that true whatever the order of the members.
Vst2Player::~Vst2Player() { plugin_.reset(); }

void Vst2Player::start(double sampleRate, std::int32_t maxBlock) {
  // Kept for play, which needs it to move ppqPos forward inside a block.
  sampleRate_ = sampleRate;
  plugin_->open();
  plugin_->setSampleRate(static_cast<float>(sampleRate));
  plugin_->setBlockSize(maxBlock);
  // Rate and block size are set before this, since a VST 2 effect takes them while suspended.
  plugin_->resume();
}

void Vst2Player::play(const std::vector<SongBlock>& song,
                      const std::vector<std::vector<float>>& input,
                      std::vector<std::vector<float>>& output) {
  const std::int64_t total = songFrames(song);
  // Two channels even for the mono edition, because each call below passes two pointers each way;
  // a missing input channel reads from silence.
  output.assign(2, std::vector<float>(static_cast<std::size_t>(total), 0.0f));
  std::vector<float> silence(static_cast<std::size_t>(total), 0.0f);
  std::int64_t at = 0;
  for (const SongBlock& block : song) {
    for (const auto& change : block.before)
      plugin_->setParameter(change.first, static_cast<float>(change.second));
    // Renders part of a block, with first counted from the block's start. The copied time moves on
    // only while the transport plays: 441 frames at 120 bpm and 44.1 kHz add 0.02 quarters.
    auto piece = [&](std::int32_t first, std::int32_t frames) {
      if (block.hasTime) {
        vst::VstTimeInfo t = block.time;
        if (t.flags & vst::kVstTransportPlaying) {
          t.samplePos += first;
          t.ppqPos += first * t.tempo / (60.0 * sampleRate_);
        }
        host_.answers.timeInfo = t;
      } else {
        // Clears the previous piece's answer, which would otherwise still be given for a block
        // without time.
        host_.answers.timeInfo.reset();
      }
      float* ins[2];
      float* outs[2];
      for (int c = 0; c < 2; ++c) {
        const std::vector<float>& source =
            c < static_cast<int>(input.size()) ? input[static_cast<std::size_t>(c)] : silence;
        ins[c] = const_cast<float*>(source.data()) + at + first;
        outs[c] = output[static_cast<std::size_t>(c)].data() + at + first;
      }
      plugin_->processReplacing(ins, outs, frames);
    };
    std::int32_t start = 0;
    std::size_t next = 0;
    const auto& points = block.points;
    // With 256 frames and points at 0 and 100, the first point is set before any audio, frames 0
    // to 99 are rendered, the second is set, and the last piece covers the remaining 156. Negative
    // offsets count as 0.
    while (next < points.size() && points[next].offset < block.frames) {
      const std::int32_t offset = std::max(0, points[next].offset);
      if (offset > start) {
        piece(start, offset - start);
        start = offset;
      }
      while (next < points.size() && std::max(0, points[next].offset) == offset) {
        plugin_->setParameter(points[next].index, static_cast<float>(points[next].value));
        ++next;
      }
    }
    piece(start, block.frames - start);
    // Points at or past the block's end are set after its audio, so they first act on the next
    // block.
    for (; next < points.size(); ++next)
      plugin_->setParameter(points[next].index, static_cast<float>(points[next].value));
    at += block.frames;
  }
}

std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  // Different lengths count as a difference at 0, never as a match; two empty outputs give -1.
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<std::int64_t>(i);
  return -1;
}

}  // namespace vst3test
