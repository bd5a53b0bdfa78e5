// What the LV2 plug-in tests share: the built bundle and VST 2 plug-ins, a song to play
// through them, and the VST 2 plug-in driven block by block as the reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Lv2Instance.h"
#include "host/PluginLibrary.h"
#include "host/Transport.h"

namespace lv2test {

// The bundle built beside the test program.
std::string bundlePath();
const char* uriOf(int channels);

// An LV2 instance of the edition of `channels`; fails the test when it cannot be made.
std::unique_ptr<host::Lv2Instance> makeLv2(int channels, const host::Lv2Setup& setup = {});

// `frames` samples of a test song per channel: chords and noise, the channels different.
std::vector<std::vector<float>> songInput(int channels, std::int32_t frames);

// The VST 2 plug-in of `channels` (loaded from the build folder, with the factory bank
// beside it), with a host whose time is the given transport's.
class Vst2Reference {
 public:
  Vst2Reference(int channels, const host::Transport* transport, double sampleRate);
  host::Plugin& plugin() { return *plugin_; }
  host::Host& host() { return host_; }
  // processReplacing into both outputs; outputs[1] is scratch for the mono plug-in.
  void process(const float* const* inputs, float* const* outputs, std::int32_t frames);

 private:
  std::unique_ptr<host::PluginLibrary> library_;
  host::Host host_;
  std::unique_ptr<host::Plugin> plugin_;
  int channels_;
  std::vector<float> silence_, scratch_;
};

// The bits of two sample runs: the index of the first sample that differs, or -1.
std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace lv2test
