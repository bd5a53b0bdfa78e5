// Category 2: sample rates from 1 Hz to 768 kHz, fractional ones, 0, negative and NaN, and
// block sizes 0, 1, odd, primes, powers of two up to 16384, more samples than the declared
// block size, and sizes that change on every call.
#include <cmath>
#include <limits>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

// Four runs in five take their rate from this table. The zeros, negatives, NaN and infinity reach
// the plug-in unfiltered, as does 3.4e38f, which lies just under the largest finite float.
const float kRates[] = {1.0f,
                        2.0f,
                        7.25f,
                        8000.0f,
                        11025.3f,
                        22050.0f,
                        44100.0f,
                        44100.5f,
                        47999.99f,
                        48000.0f,
                        88200.0f,
                        96000.0f,
                        176400.0f,
                        192000.0f,
                        384000.0f,
                        768000.0f,
                        0.5f,
                        0.0f,
                        -0.0f,
                        -1.0f,
                        -44100.0f,
                        std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(),
                        3.4e38f};
const std::int32_t kDeclared[] = {1, 32, 64, 441, 512, 1024, 4096, 16384};
// The two negative sizes also go straight to the process calls; `position` does not move for them
// or for 0.
const std::int32_t kSizes[] = {0,    1,    2,     3,    5,    7,     13,  31,   127, 509,
                               1021, 4093, 16381, 4,    8,    16,    32,  64,   128, 256,
                               512,  1024, 2048,  4096, 8192, 16384, 999, 1025, -1,  -512};
const float kFilters[] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};

// The seed fixes every draw, so adding, removing or reordering one changes what follows it.
// `mode.soak` lengthens the loop without touching the draws: the first 40 blocks of a soak run get
// the same requests as a quick run with that seed.
void runRatesAndBlocks(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  Random random(seed);
  host::Host host;
  // The other fifth is uniform: a `unit()` of 0.5 gives 1 + 383999.5 = 384000.5 Hz.
  const float rate =
      random.chance(0.8) ? random.pick(kRates) : static_cast<float>(1.0 + random.unit() * 767999.0);
  // With a rate of 0, timeRecord divides 0 by 0 and the record carries a NaN `ppqPos` as well.
  if (random.chance(0.5)) host.answers.timeInfo = timeRecord(0, 120, rate, true);
  auto plugin = createDefaultInstance(host);
  if (!plugin) return log.fail("no effect");
  const std::int32_t declared = random.pick(kDeclared);
  // Two routes for the same facts: separate rate and size calls, or one call carrying both. Either
  // way they come before effMainsChanged.
  if (random.chance(0.5)) {
    plugin->dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
    plugin->dispatch(vst::effSetBlockSize, 0, declared);
  } else {
    plugin->dispatch(vst::effSetBlockSizeAndSampleRate, 0, declared, nullptr, rate);
  }
  plugin->dispatch(vst::effMainsChanged, 0, 1);
  plugin->setParameter(8, random.pick(kFilters));
  plugin->setParameter(6, random.unitFloat());
  plugin->setParameter(3, random.unitFloat());
  plugin->setParameter(4, random.unitFloat());
  for (int i = 32; i < 48; ++i) plugin->setParameter(i, random.chance(0.5) ? 1.0f : 0.0f);

  // The longest request is 16384 declared plus 16384 extra, 32768 frames, so 32769 holds each
  // block the loop can ask for. Larger entries in kDeclared or kSizes need a larger buffer here.
  StereoBlock block(16384 * 2 + 1);
  double position = 0.0;
  const int blocks = mode.soak ? 200 : 40;
  for (int b = 0; b < blocks; ++b) {
    std::int32_t frames;
    switch (random.below(4)) {
      case 0: frames = random.pick(kSizes); break;
      case 1:
        frames = declared + static_cast<std::int32_t>(random.between(1, declared));  // too many
        break;
      default: frames = static_cast<std::int32_t>(random.between(0, 16384)); break;
    }
    if (random.chance(0.1)) {  // the host changes its mind between blocks
      // `declared` keeps its first value, so the frame counts and the buffer bound above stay as
      // they were.
      const float newRate = random.pick(kRates);
      plugin->dispatch(vst::effSetSampleRate, 0, 0, nullptr, newRate);
      plugin->dispatch(vst::effSetBlockSize, 0, random.pick(kDeclared));
    }
    // Fills the whole buffer whatever `frames` is, so each block uses up the same number of draws
    // here.
    fillNoise(block.in[0].data(), block.in[0].frames(), random);
    block.out[0].fill(random.chance(0.5) ? 0.0f : 0.25f);
    block.out[1].fill(0.5f);
    BlockRequest request;
    request.frames = frames;
    request.call = random.chance(0.7) ? Call::replacing : Call::accumulating;
    if (host.answers.timeInfo) host.answers.timeInfo->samplePos = position;
    runBlock(*plugin, block, request,
             "rate " + describe(rate) + " block " + std::to_string(b) + " of " +
                 std::to_string(frames) + " frames",
             log);
    if (frames > 0) position += frames;
    if (log.failures().size() > 20) return;
  }
  if (mode.soak) host.clearCalls();
}

}  // namespace

Category ratesAndBlocksCategory() {
  Category c;
  c.number = 2;
  c.name = "rates and blocks";
  c.quickSeeds = [] { return seedRange(2001, 40); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runRatesAndBlocks;
  return c;
}

}  // namespace hostile
