/*
 * Judges one processed block by comparing the buffers after the call with copies taken before it.
 * Each channel's samples lie between guard samples with a known bit pattern, which reveal writes
 * outside the buffer. checkBlock looks at guards and inputs first, then either demands unchanged
 * outputs or passes each processed channel to checkChannel, which uses scanOutput. Results go to
 * the CaseLog as failures, except subnormal output, which is logged as a finding.
 */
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

// Guards and silence are compared as bits because a NaN never equals itself and -0.0 equals 0.0 as
// floats.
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
  // Everything is set to the guard value first; fill then clears only the frames in between,
  // leaving both guards in place.
  storage_.assign(frames + 2 * kGuard, guardValue());
  fill(0.0f);
}

void GuardedChannel::fill(float value) {
  for (std::size_t i = 0; i < frames_; ++i) data()[i] = value;
}

// An empty result means that the guards are intact. Only the first damaged sample is located: -1
// is the sample just before the buffer, +0 the first one after it.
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
    // Resizing may move the storage, so the pointers handed to the effect are taken again each
    // time.
    inputs[c] = in[c].data();
    outputs[c] = out[c].data();
  }
}

// A skipped sample counts for nothing and ends a run of subnormals, as does any normal one.
// Subnormals at 3, 4 and 6 give a count of 3, a span from 3 to 6 and a longest run of 2. A skip
// list needs an entry for every frame.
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

namespace {

// The checks of one processed output against its own input.
void checkChannel(const StereoBlock& block, int c, const BlockExpectation& expected,
                  const std::string& where, CaseLog& log) {
  const std::string channel = c == 0 ? "" : " (channel 1)";
  const std::size_t n = block.in[c].frames();
  // checkBlock comes here only with a positive frame count, so the cast cannot wrap. The buffer
  // length n may be larger than the block.
  const std::size_t frames = static_cast<std::size_t>(expected.frames);
  const std::vector<float>& input = expected.inputBefore[c];
  const std::vector<float>& before = expected.outBefore[c];
  const float* out = block.out[c].data();
  std::vector<bool> skip(frames, false);
  bool anySkipped = false;
  for (std::size_t i = 0; i < frames; ++i) {
    // A non-finite input sample excuses the output at that position. An accumulating call adds to
    // what the host's buffer held, so a non-finite value there excuses it as well.
    if (!std::isfinite(input[i]) || (!expected.replacing && !std::isfinite(before[i]))) {
      skip[i] = true;
      anySkipped = true;
    }
  }
  const OutputScan scan = scanOutput(out, frames, anySkipped ? &skip : nullptr);
  if (scan.nonFinite > 0)
    log.fail(where + channel + ": " + std::to_string(scan.nonFinite) +
             " non-finite output samples for finite input, the first at " +
             std::to_string(scan.firstNonFinite));
  if (scan.subnormal > 0) {
    std::ostringstream d;
    d << where << channel << ": " << scan.subnormal << " subnormal output samples in " << frames
      << ", from " << scan.firstSubnormal << " to " << scan.lastSubnormal << ", longest run "
      << scan.longestSubnormalRun;
    log.finding("subnormal output", d.str());
  }
  // A negative bound turns this check off.
  if (expected.bound >= 0.0) {
    for (std::size_t i = 0; i < frames; ++i) {
      if (skip[i]) continue;
      // Only the effect's own contribution is measured: an accumulating call that turns 0.25 into
      // 0.75 is tested with 0.5. A NaN output fails no comparison here; the scan above reports it.
      const double base = expected.replacing ? 0.0 : before[i];
      if (std::fabs(out[i] - base) > expected.bound) {
        std::ostringstream d;
        d << where << channel << ": output " << out[i] << " at " << i << " beyond the mix's reach "
          << expected.bound;
        log.fail(d.str());
        break;
      }
    }
  }
  // Samples past the block are the host's: untouched.
  if (frames < n &&
      std::memcmp(out + frames, before.data() + frames, (n - frames) * sizeof(float)) != 0)
    log.fail(where + ": output " + std::to_string(c) + " written beyond the block's " +
             std::to_string(frames) + " frames");
}

}  // namespace

void checkBlock(const StereoBlock& block, const BlockExpectation& expected,
                const std::string& where, CaseLog& log) {
  const std::size_t n = block.in[0].frames();
  for (int c = 0; c < 2; ++c) {
    const std::string inGuards = block.in[c].damagedGuards();
    if (!inGuards.empty())
      log.fail(where + ": input " + std::to_string(c) + " guard written " + inGuards);
    const std::string outGuards = block.out[c].damagedGuards();
    if (!outGuards.empty())
      log.fail(where + ": output " + std::to_string(c) + " guard written " + outGuards);
    // Comparing bytes lets an untouched NaN in the input count as unchanged.
    if (c < expected.channels &&
        std::memcmp(block.in[c].data(), expected.inputBefore[c].data(), n * sizeof(float)) != 0)
      log.fail(where + ": the plug-in wrote into input " + std::to_string(c));
  }

  // A zero or negative frame count, or a call without buffers, must leave both outputs as they
  // were over their full length.
  const bool ran = expected.frames > 0 && expected.buffersPassed;
  if (!ran) {
    // Nothing may change: the host's outputs keep what they held.
    if (std::memcmp(block.out[0].data(), expected.outBefore[0].data(), n * sizeof(float)) != 0 ||
        std::memcmp(block.out[1].data(), expected.outBefore[1].data(), n * sizeof(float)) != 0)
      log.fail(where + ": a block of " + std::to_string(expected.frames) +
               " frames changed the outputs");
    return;
  }
  for (int c = 0; c < expected.channels; ++c) checkChannel(block, c, expected, where, log);
  // With one processed channel the second output has its own rule: exact positive zeros after a
  // replacing call, so that even -0.0 fails, and the host's old content after an accumulating one.
  if (expected.channels == 2) return;
  const std::size_t frames = static_cast<std::size_t>(expected.frames);
  const float* out1 = block.out[1].data();
  if (expected.replacing) {
    for (std::size_t i = 0; i < frames; ++i) {
      if (bitsOf(out1[i]) != 0) {
        log.fail(where + ": the second output is not silent at " + std::to_string(i));
        break;
      }
    }
  } else if (std::memcmp(out1, expected.outBefore[1].data(), n * sizeof(float)) != 0) {
    log.fail(where + ": the accumulating call changed the second output");
  }
}

}  // namespace hostile
