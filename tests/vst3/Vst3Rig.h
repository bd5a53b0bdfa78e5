// The VST 3 plug-in and the VST 2 plug-in of the same edition, side by side, played with
// the same song: the same input, host time, block sizes and parameter changes. The VST 2
// plug-in hears a change inside a block as a host without events gives it: the block is
// split there, each piece with the host's time at its own first sample.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/FormatInstance.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host/Vst3Instance.h"
#include "host/Vst3Module.h"

namespace vst3test {

enum class Edition { mono, stereo };
constexpr Edition kEditions[] = {Edition::mono, Edition::stereo};
inline const char* nameOf(Edition e) { return e == Edition::mono ? "mono" : "stereo"; }
inline int channelsOf(Edition e) { return e == Edition::mono ? 1 : 2; }

// The bundle beside the test program.
std::string bundlePath();
// The module, loaded once for the whole test program.
const host::Vst3Module& module();
std::unique_ptr<host::Vst3Instance> makeVst3(Edition edition,
                                             const host::Vst3Options& options = {});

// One block of a song: its frames, the host's time (none: a host that gives no time), the
// points inside it, and values set between blocks before it.
struct SongBlock {
  std::int32_t frames = 0;
  bool hasTime = true;
  vst::VstTimeInfo time{};
  std::vector<host::ParameterPoint> points;
  std::vector<std::pair<std::int32_t, double>> before;
};

struct SongOptions {
  std::uint32_t seed = 1;
  int blocks = 300;
  bool automation = false;  // points inside blocks
  double sampleRate = 44100.0;
};

std::vector<SongBlock> makeSong(const SongOptions& options);
// The song's input: a chord with a little noise, another voicing on each channel.
std::vector<std::vector<float>> makeInput(int channels, std::int64_t frames, std::uint32_t seed);
std::int64_t songFrames(const std::vector<SongBlock>& song);

// The VST 2 plug-in of an edition with a host of its own.
class Vst2Player {
 public:
  explicit Vst2Player(Edition edition);
  ~Vst2Player();
  host::Plugin& plugin() { return *plugin_; }
  host::Host& host() { return host_; }
  void start(double sampleRate, std::int32_t maxBlock);
  void play(const std::vector<SongBlock>& song, const std::vector<std::vector<float>>& input,
            std::vector<std::vector<float>>& output);

 private:
  int channels_;
  std::unique_ptr<host::PluginLibrary> library_;
  host::Host host_;
  std::unique_ptr<host::Plugin> plugin_;
  double sampleRate_ = 44100.0;
};

// Plays the song through any format's instance.
void play(host::FormatInstance& instance, const std::vector<SongBlock>& song,
          const std::vector<std::vector<float>>& input, std::vector<std::vector<float>>& output);

// The first sample where two outputs differ in their bits, or -1.
std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace vst3test
