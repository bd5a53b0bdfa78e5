/*
 * Gives the LV2 tests both sides of a comparison: LV2 instances made from the built bundle, and
 * the VST 2 plug-in run as the reference. Both can be fed the same repeatable song, and
 * firstDifference then compares the results bit by bit. Setup problems are reported in two ways:
 * makeLv2 records a test failure and returns null, while the Vst2Reference constructor throws.
 */
#include "tests/lv2/support/Lv2Rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "host/ExecutablePath.h"

namespace lv2test {

std::string bundlePath() { return host::executableFolder() + "/gatewright.lv2"; }

const char* uriOf(int channels) {
  return channels == 1 ? "urn:brightloom:gatewright" : "urn:brightloom:gatewright-stereo";
}

std::unique_ptr<host::Lv2Instance> makeLv2(int channels, const host::Lv2Setup& setup) {
  std::string error;
  auto instance = host::Lv2Instance::create(bundlePath(), uriOf(channels), channels, setup, error);
  // ADD_FAILURE does not end the test, so a caller must still check for null before using the
  // instance.
  if (!instance) ADD_FAILURE() << error;
  return instance;
}

std::vector<std::vector<float>> songInput(int channels, std::int32_t frames) {
  std::vector<std::vector<float>> song(static_cast<std::size_t>(channels),
                                       std::vector<float>(static_cast<std::size_t>(frames)));
  std::uint32_t noise = 12345;
  for (int c = 0; c < channels; ++c)
    for (std::int32_t i = 0; i < frames; ++i) {
      // Unsigned overflow wraps, so the fixed seed gives the same noise on every run. The state
      // carries over from one channel to the next, which makes their noise differ.
      noise = noise * 1664525u + 1013904223u;
      const double t = i / 44100.0;
      const double chord = std::sin(2 * M_PI * (110.0 + 37.0 * c) * t) +
                           0.5 * std::sin(2 * M_PI * 164.8 * t) +
                           0.3 * std::sin(2 * M_PI * 659.3 * t);
      // The top 24 bits divided by 2^24 lie in [0, 1), so the noise stays within 0.05 either way.
      // With the chord at most 0.3 * 1.8 = 0.54, the sum stays below 0.6.
      song[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
          static_cast<float>(0.3 * chord + 0.1 * ((noise >> 8) / 16777216.0 - 0.5));
    }
  return song;
}

Vst2Reference::Vst2Reference(int channels, const host::Transport* transport, double sampleRate)
    : channels_(channels) {
  std::string error;
  // library_ is declared before plugin_ and so is destroyed after it; the plug-in's code stays
  // loaded until the effect is gone.
  library_ = host::PluginLibrary::open(
      channels == 1 ? host::defaultPluginPath() : host::stereoPluginPath(), error);
  if (!library_) throw std::runtime_error(error);
  host_.answers.sampleRate = sampleRate;
  // The host's answers are set before instantiate, because a VST 2 plug-in can already call its
  // host while it is being created.
  host::configureTimeMode(host_.answers, transport ? host::TimeMode::full : host::TimeMode::none,
                          transport);
  host_.setRecordAudioQueries(false);
  plugin_ = host_.instantiate(*library_);
  if (!plugin_) throw std::runtime_error("the VST 2 plug-in gave no effect");
  plugin_->open();
  plugin_->setSampleRate(static_cast<float>(sampleRate));
  plugin_->setBlockSize(8192);
  plugin_->resume();
}

void Vst2Reference::process(const float* const* inputs, float* const* outputs,
                            std::int32_t frames) {
  silence_.assign(static_cast<std::size_t>(frames), 0.0f);
  scratch_.assign(static_cast<std::size_t>(frames), 0.0f);
  // The plug-in gets two channels either way. With one channel, silence and scratch_ stand in for
  // the second, and inputs[1] and outputs[1] are not touched.
  float* in[2] = {const_cast<float*>(inputs[0]),
                  channels_ == 2 ? const_cast<float*>(inputs[1]) : silence_.data()};
  float* out[2] = {outputs[0], channels_ == 2 ? outputs[1] : scratch_.data()};
  plugin_->processReplacing(in, out, frames);
}

std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return static_cast<std::int64_t>(std::min(a.size(), b.size()));
  // Comparing bits makes 0.0 and -0.0 differ and lets identical NaNs match, which == would not do.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<std::int64_t>(i);
  return -1;
}

}  // namespace lv2test
