// Audio buffers as a hostile host hands them over, with guard samples on both sides, and
// the checks made on what the plug-in wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hostile/Suite.h"

namespace hostile {

// One channel of `frames` samples between two runs of guard samples; the guards hold a NaN
// with a payload of our own, so an overrun shows up even if it writes the same value.
class GuardedChannel {
 public:
  static constexpr std::size_t kGuard = 64;
  explicit GuardedChannel(std::size_t frames = 0);
  void resize(std::size_t frames);
  float* data() { return storage_.data() + kGuard; }
  const float* data() const { return storage_.data() + kGuard; }
  std::size_t frames() const { return frames_; }
  void fill(float value);
  // Which guard samples the plug-in changed; empty when none.
  std::string damagedGuards() const;

 private:
  std::vector<float> storage_;
  std::size_t frames_ = 0;
};

// Two inputs and two outputs, as the plug-in declares.
struct StereoBlock {
  GuardedChannel in[2];
  GuardedChannel out[2];
  float* inputs[2];
  float* outputs[2];

  explicit StereoBlock(std::size_t frames = 0) { resize(frames); }
  void resize(std::size_t frames);
};

// What a scan of an output found.
struct OutputScan {
  std::uint64_t nonFinite = 0;
  std::int64_t firstNonFinite = -1;
  std::uint64_t subnormal = 0;
  std::int64_t firstSubnormal = -1;
  std::int64_t lastSubnormal = -1;
  std::uint64_t longestSubnormalRun = 0;
};

// Scans samples [0, frames); `skip`, when given, marks samples that may be anything (where
// the input itself was not finite).
OutputScan scanOutput(const float* samples, std::size_t frames,
                      const std::vector<bool>* skip = nullptr);

bool isSubnormal(float v);

// The checks every processed block gets, for each processed channel: output finite for
// finite input (a non-finite sample in one channel leaves the other finite), no subnormal
// (reported as a finding with its place), guards intact, the inputs unchanged, the output
// within the reach of the mix for inputs within -1..1 and untouched past the block. With one
// channel the second output is silent (replacing) or untouched (accumulating).
struct BlockExpectation {
  bool replacing = true;
  std::int32_t frames = 0;            // as passed; <= 0 or no buffers: nothing may change
  int channels = 1;                   // channels the plug-in processes
  std::vector<float> inputBefore[2];  // copies of the inputs
  std::vector<float> outBefore[2];    // accumulating: what the outputs held
  bool buffersPassed = true;          // false when the host passed null channel pointers
  double bound = -1.0;                // |output| limit for the mix, < 0: not checked
};

void checkBlock(const StereoBlock& block, const BlockExpectation& expected,
                const std::string& where, CaseLog& log);

}  // namespace hostile
