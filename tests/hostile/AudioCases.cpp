// Category 6: NaN and infinities in the input at sample 0 and mid-block (the output is
// finite again from the next finite input sample, and the filter still passes sound), full
// scale noise and DC through every filter type at extreme Rez and cutoff, and an impulse
// followed by minutes of silence (no subnormal output; its cost is measured in bench/), and
// subnormal parameter values.
#include <cmath>
#include <limits>
#include <sstream>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

struct FilterType {
  const char* name;
  float value;
};
const FilterType kTypes[] = {
    {"LP1", 1.0f}, {"HP1", 0.7f}, {"LP2", 0.5f}, {"HP2", 0.3f}, {"band", 0.1f}};
const float kRez[] = {0.0f, 1.0f, 0.999f, 10.0f, -1.0f};
const float kCutoff[] = {0.0f, 1.0f, 0.5f, 10.0f};
const float kBad[] = {std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()};

enum class Kind { badInput, fullScale, impulse, tinyParameters };

void setUp(host::Plugin& fx, const FilterType& type, float rez, float cutoff, float attack) {
  fx.setParameter(0, attack);
  fx.setParameter(1, 0.0f);
  fx.setParameter(2, 0.0f);
  fx.setParameter(5, cutoff);
  fx.setParameter(6, rez);
  fx.setParameter(8, type.value);
  for (int s = 0; s < 16; ++s) {
    fx.setParameter(32 + s, 1.0f);
    fx.setParameter(48 + s, 1.0f);
    fx.setParameter(64 + s, 1.0f);
  }
}

std::string label(const FilterType& type, float rez, float cutoff) {
  std::ostringstream out;
  out << type.name << " Rez " << rez << " Cutoff " << cutoff;
  return out.str();
}

// Non-finite samples in the input, then noise: every output sample at a finite input is
// finite, and the wet signal carries sound again afterwards.
void badInput(host::Plugin& fx, Random& random, const std::string& what, CaseLog& log) {
  StereoBlock block(1024);
  for (int b = 0; b < 24; ++b) {
    fillNoise(block.in[0].data(), 1024, random);
    if (b < 12) {
      const int bad = 1 + static_cast<int>(random.below(3));
      for (int k = 0; k < bad; ++k) {
        const std::size_t at = (k == 0 && random.chance(0.5)) ? 0 : random.below(1024);
        block.in[0].data()[at] = random.pick(kBad);
      }
    }
    BlockRequest request;
    request.frames = 1024;
    request.call = random.chance(0.5) ? Call::replacing : Call::accumulating;
    block.out[0].fill(0.0f);
    runBlock(fx, block, request, what + " block " + std::to_string(b), log);
  }
  double energy = 0.0;
  for (std::size_t i = 0; i < 1024; ++i) energy += block.out[0].data()[i] * block.out[0].data()[i];
  if (!(energy > 1e-6))
    log.fail(what + ": silent after the non-finite input (energy " + std::to_string(energy) +
             " over the last block of noise)");
}

// A second of full-scale noise or DC of either sign.
void fullScale(host::Plugin& fx, Random& random, const std::string& what, CaseLog& log) {
  StereoBlock block(4096);
  const int signal = static_cast<int>(random.below(3));
  for (int b = 0; b < 11; ++b) {
    if (signal == 0)
      fillNoise(block.in[0].data(), 4096, random);
    else
      block.in[0].fill(signal == 1 ? 1.0f : -1.0f);
    BlockRequest request;
    request.frames = 4096;
    runBlock(fx, block, request,
             what + (signal == 0 ? " noise" : " DC") + " block " + std::to_string(b), log);
  }
}

// One full-scale sample, then silence for `seconds`. Subnormal samples in the decaying
// tail are reported with their span; a tail that still gives subnormal samples in the last
// ten seconds has not decayed and fails (that is where a processor slows down).
void impulse(host::Plugin& fx, double seconds, const std::string& what, CaseLog& log) {
  constexpr std::int64_t kBlock = 8192;
  StereoBlock block(kBlock);
  block.in[0].fill(0.0f);
  block.in[0].data()[0] = 1.0f;
  const std::int64_t blocks = static_cast<std::int64_t>(seconds * 44100.0 / kBlock);
  const std::int64_t lateFrom = blocks * kBlock - 10 * 44100;
  std::uint64_t subnormal = 0, late = 0, longestRun = 0;
  std::int64_t first = -1, last = -1;
  for (std::int64_t b = 0; b < blocks; ++b) {
    BlockRequest request;
    request.frames = kBlock;
    CaseLog blockLog;  // subnormal findings are gathered over the whole tail below
    runBlock(fx, block, request, what + " impulse block " + std::to_string(b), blockLog);
    for (const std::string& f : blockLog.failures()) log.fail(f);
    block.in[0].data()[0] = 0.0f;
    const OutputScan scan = scanOutput(block.out[0].data(), kBlock);
    if (scan.subnormal > 0) {
      if (subnormal == 0) first = b * kBlock + scan.firstSubnormal;
      last = b * kBlock + scan.lastSubnormal;
      subnormal += scan.subnormal;
      if (scan.longestSubnormalRun > longestRun) longestRun = scan.longestSubnormalRun;
      if (b * kBlock + scan.lastSubnormal >= lateFrom) late += scan.subnormal;
    }
    if (log.failures().size() > 20) return;
  }
  log.tried(static_cast<std::uint64_t>(blocks));
  if (subnormal == 0) return;
  std::ostringstream d;
  d << what << " impulse: " << subnormal << " subnormal samples from sample " << first << " to "
    << last << " (" << first / 44100.0 << " s to " << last / 44100.0
    << " s after the impulse), longest run " << longestRun;
  log.finding("subnormal output", d.str());
  if (late > 0)
    log.fail(what + ": the tail still gives subnormal output in the last ten seconds of " +
             std::to_string(seconds) + " s of silence (" + std::to_string(late) + " samples)");
}

// Subnormal values written to the gate level of every step, to Attack or to Cutoff, with a
// normal input: what the output carries is reported (the values are the host's own).
void tinyParameters(host::Plugin& fx, Random& random, const std::string& what, CaseLog& log) {
  const float tiny =
      std::numeric_limits<float>::denorm_min() * static_cast<float>(1 + random.below(1000));
  const int target = static_cast<int>(random.below(3));
  if (target == 0)
    for (int s = 0; s < 16; ++s) fx.setParameter(32 + s, tiny);
  else
    fx.setParameter(target == 1 ? 0 : 5, tiny);
  StereoBlock block(4096);
  std::uint64_t subnormal = 0, samples = 0;
  for (int b = 0; b < 11; ++b) {
    fillNoise(block.in[0].data(), 4096, random);
    CaseLog blockLog;
    runBlock(fx, block, BlockRequest{4096}, what, blockLog);
    for (const std::string& f : blockLog.failures()) log.fail(f);
    if (b < 1) continue;  // the gate and the slews settle in the first block
    subnormal += scanOutput(block.out[0].data(), 4096).subnormal;
    samples += 4096;
  }
  log.tried(11);
  if (subnormal == 0) return;
  const char* names[] = {"the gate level of every step", "Attack", "Cutoff"};
  std::ostringstream d;
  d << what << ", " << names[target] << " = " << tiny << ": " << subnormal << " of " << samples
    << " output samples subnormal after the first block";
  log.finding("subnormal output from subnormal parameter values", d.str());
}

void runAudio(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  Random random(seed);
  host::Host host;
  host.answers.timeInfo = timeRecord(0, 120, 44100, false);
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  // Seeds walk through the filter types first, so a few cover all five.
  const FilterType& type = kTypes[seed % 5];
  const float rez = random.pick(kRez);
  const float cutoff = random.pick(kCutoff);
  const Kind kind = static_cast<Kind>((seed / 5) % 4);
  const std::string what = label(type, rez, cutoff);
  setUp(*fx, type, rez, cutoff,
        kind == Kind::badInput || kind == Kind::tinyParameters ? 1.0f : random.unitFloat());
  switch (kind) {
    case Kind::badInput: badInput(*fx, random, what, log); break;
    case Kind::fullScale: fullScale(*fx, random, what, log); break;
    case Kind::impulse: impulse(*fx, mode.soak ? 600.0 : 60.0, what, log); break;
    case Kind::tinyParameters: tinyParameters(*fx, random, what, log); break;
  }
}

}  // namespace

Category audioCategory() {
  Category c;
  c.number = 6;
  c.name = "audio";
  c.quickSeeds = [] { return seedRange(6000, 60); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runAudio;
  c.caseBudgetSeconds = 600.0;
  return c;
}

}  // namespace hostile
