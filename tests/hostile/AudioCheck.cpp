#include "tests/hostile/AudioCheck.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace hostile {
namespace {

constexpr std::uint32_t kGuardBits = 0x7FA5A5A5u;  // a NaN no arithmetic produces

float guardValue() {
  float f;
  std::memcpy(&f, &kGuardBits, sizeof f);
  return f;
}

std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

bool isSubnormal(float v) { return std::fpclassify(v) == FP_SUBNORMAL; }

GuardedChannel::GuardedChannel(std::size_t frames) { resize(frames); }

void GuardedChannel::resize(std::size_t frames) {
  frames_ = frames;
  storage_.assign(frames + 2 * kGuard, guardValue());
  fill(0.0f);
}

void GuardedChannel::fill(float value) {
  for (std::size_t i = 0; i < frames_; ++i) data()[i] = value;
}

std::string GuardedChannel::damagedGuards() const {
  std::ostringstream out;
  std::size_t damaged = 0;
  for (std::size_t i = 0; i < storage_.size(); ++i) {
    if (i >= kGuard && i < kGuard + frames_) continue;
    if (bitsOf(storage_[i]) == kGuardBits) continue;
    if (damaged++ == 0) {
      const long offset = i < kGuard ? static_cast<long>(i) - static_cast<long>(kGuard)
                                     : static_cast<long>(i - kGuard - frames_);
      out << (i < kGuard ? "before the buffer at " : "after the buffer at +") << offset;
    }
  }
  if (damaged > 1) out << " (" << damaged << " guard samples in all)";
  return out.str();
}

void StereoBlock::resize(std::size_t frames) {
  for (int c = 0; c < 2; ++c) {
    in[c].resize(frames);
    out[c].resize(frames);
    inputs[c] = in[c].data();
    outputs[c] = out[c].data();
  }
}

OutputScan scanOutput(const float* samples, std::size_t frames, const std::vector<bool>* skip) {
  OutputScan scan;
  std::uint64_t run = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    if (skip && (*skip)[i]) {
      run = 0;
      continue;
    }
    const float v = samples[i];
    if (!std::isfinite(v)) {
      if (scan.nonFinite++ == 0) scan.firstNonFinite = static_cast<std::int64_t>(i);
    }
    if (isSubnormal(v)) {
      if (scan.subnormal++ == 0) scan.firstSubnormal = static_cast<std::int64_t>(i);
      scan.lastSubnormal = static_cast<std::int64_t>(i);
      if (++run > scan.longestSubnormalRun) scan.longestSubnormalRun = run;
    } else {
      run = 0;
    }
  }
  return scan;
}

void checkBlock(const StereoBlock& block, const BlockExpectation& expected,
                const std::string& where, CaseLog& log) {
  for (int c = 0; c < 2; ++c) {
    const std::string inGuards = block.in[c].damagedGuards();
    if (!inGuards.empty()) log.fail(where + ": input " + std::to_string(c) + " guard written " + inGuards);
    const std::string outGuards = block.out[c].damagedGuards();
    if (!outGuards.empty())
      log.fail(where + ": output " + std::to_string(c) + " guard written " + outGuards);
  }
  const std::size_t n = block.in[0].frames();
  if (std::memcmp(block.in[0].data(), expected.inputBefore.data(), n * sizeof(float)) != 0)
    log.fail(where + ": the plug-in wrote into its input");

  const bool ran = expected.frames > 0 && expected.buffersPassed;
  if (!ran) {
    // Nothing may change: the host's outputs keep what they held.
    if (std::memcmp(block.out[0].data(), expected.out0Before.data(), n * sizeof(float)) != 0 ||
        std::memcmp(block.out[1].data(), expected.out1Before.data(), n * sizeof(float)) != 0)
      log.fail(where + ": a block of " + std::to_string(expected.frames) +
               " frames changed the outputs");
    return;
  }
  const std::size_t frames = static_cast<std::size_t>(expected.frames);
  std::vector<bool> skip(frames, false);
  bool anySkipped = false;
  for (std::size_t i = 0; i < frames; ++i) {
    if (!std::isfinite(expected.inputBefore[i]) ||
        (!expected.replacing && !std::isfinite(expected.out0Before[i]))) {
      skip[i] = true;
      anySkipped = true;
    }
  }
  const OutputScan scan = scanOutput(block.out[0].data(), frames, anySkipped ? &skip : nullptr);
  if (scan.nonFinite > 0)
    log.fail(where + ": " + std::to_string(scan.nonFinite) +
             " non-finite output samples for finite input, the first at " +
             std::to_string(scan.firstNonFinite));
  if (scan.subnormal > 0) {
    std::ostringstream d;
    d << where << ": " << scan.subnormal << " subnormal output samples in " << frames
      << ", from " << scan.firstSubnormal << " to " << scan.lastSubnormal
      << ", longest run " << scan.longestSubnormalRun;
    log.finding("subnormal output", d.str());
  }
  if (expected.bound >= 0.0) {
    for (std::size_t i = 0; i < frames; ++i) {
      if (skip[i]) continue;
      const double base = expected.replacing ? 0.0 : expected.out0Before[i];
      if (std::fabs(block.out[0].data()[i] - base) > expected.bound) {
        std::ostringstream d;
        d << where << ": output " << block.out[0].data()[i] << " at " << i
          << " beyond the mix's reach " << expected.bound;
        log.fail(d.str());
        break;
      }
    }
  }
  const float* out1 = block.out[1].data();
  if (expected.replacing) {
    for (std::size_t i = 0; i < frames; ++i) {
      if (bitsOf(out1[i]) != 0) {
        log.fail(where + ": the second output is not silent at " + std::to_string(i));
        break;
      }
    }
  } else if (std::memcmp(out1, expected.out1Before.data(), n * sizeof(float)) != 0) {
    log.fail(where + ": the accumulating call changed the second output");
  }
  // Samples past the block are the host's: untouched.
  if (frames < n &&
      std::memcmp(block.out[0].data() + frames, expected.out0Before.data() + frames,
                  (n - frames) * sizeof(float)) != 0)
    log.fail(where + ": output 0 written beyond the block's " + std::to_string(frames) + " frames");
}

}  // namespace hostile
