// A whole engine with its program and a scripted host, for the tests that run processBlock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/GateEngine.h"

namespace gw::test {

// Uniform noise from a fixed seed, with no zeros of either sign.
inline std::vector<float> noise(int samples, float amplitude = 0.5f, std::uint32_t seed = 1) {
  std::vector<float> out(samples);
  for (float& v : out) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<std::int32_t>(seed)) * (amplitude / 2147483648.0f);
    if (v == 0.0f) v = amplitude * 0.25f;
  }
  return out;
}

// One engine with its program and a host that is stopped at position 0, tempo 120.
struct EngineRig {
  SoundParameters sound;
  StepPattern pattern;
  GateEngine engine;
  FakeHost host;
  float sampleRate = 44100.0f;

  explicit EngineRig(int channels = 1) : engine(channels) {
    pattern.resetToDefault();
    host.stop(0.0);
  }

  void block(const BlockBuffers& buffers, int frames, bool replacing = true) {
    host.time.sampleRate = sampleRate;
    engine.processBlock(sound, pattern, host.time, buffers, frames, replacing);
  }

  // The first input and both outputs.
  void block(const float* in, float* out0, float* out1, int frames, bool replacing = true) {
    BlockBuffers buffers;
    buffers.inputs[0] = in;
    buffers.outputs[0] = out0;
    buffers.outputs[1] = out1;
    block(buffers, frames, replacing);
  }

  // Renders `in` in blocks of `blockSize` through the replacing call.
  std::vector<float> render(const std::vector<float>& in, int blockSize = 512) {
    std::vector<float> out(in.size()), silent(in.size());
    for (std::size_t done = 0; done < in.size(); done += blockSize) {
      const int frames = static_cast<int>(std::min<std::size_t>(blockSize, in.size() - done));
      block(in.data() + done, out.data() + done, silent.data() + done, frames);
    }
    return out;
  }

  void setRow(int row, float value) {
    for (int s = 0; s < kStepsPerRow; ++s) pattern.set(row * kStepsPerRow + s, value);
  }

  // A busy program: moving steps, Smooth, Shuffle and resonance.
  void setBusyProgram() {
    sound.smooth.store(0.3f);
    sound.shuffle.store(0.6f);
    sound.rez.store(0.8f);
    sound.attack.store(0.9f);
    for (int s = 0; s < kStepsPerRow; ++s) {
      pattern.set(s, (s % 3) / 2.0f);
      pattern.set(kStepsPerRow + s, (s * 5 % 16) / 15.0f);
      pattern.set(2 * kStepsPerRow + s, (s * 7 % 16) / 15.0f);
    }
  }

  // Calls `run(done, frames)` for blocks of 1 to 700 samples until `total` samples are done,
  // each block with the next of six Filter values, so the type and family change often.
  template <typename Run>
  void playVaryingBlocks(int total, Run run) {
    const float filters[] = {0.9f, 0.1f, 0.7f, 0.3f, 0.5f, 0.85f};
    int block = 0;
    for (int done = 0; done < total; ++block) {
      const int frames = std::min(1 + block * 97 % 700, total - done);
      sound.filter.store(filters[block % 6]);
      run(done, frames);
      done += frames;
    }
  }
};

}  // namespace gw::test
