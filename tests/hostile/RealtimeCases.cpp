// Category 9: the audio path allocates nothing, locks nothing and makes no system call,
// counted while blocks of every size run through every filter type with hostile time
// answers, non-finite input, extreme parameters and pattern changes carried out at the
// end of a block. The host answers from static storage, so its own work counts nothing.
#include <cmath>
#include <limits>

#include "tests/hostile/Categories.h"
#include "tests/hostile/RealtimeProbe.h"
#include "tests/hostile/Rig.h"
#include "tests/support/QuietHost.h"

namespace hostile {
namespace {

using testsupport::quietAnswers;
using testsupport::quietHost;

constexpr std::int32_t kMaxBlock = 16384;
// Static storage keeps the 16384-frame buffers off both heap and stack. audioWork puts noise into
// the first input channel only.
float inBuffer[2][kMaxBlock];
float outBuffer[2][kMaxBlock];

// Everything here runs while the probe counts: no allocation of its own.
void audioWork(vst::AEffect* effect, std::uint64_t seed) {
  Random random(seed);
  float* inputs[2] = {inBuffer[0], inBuffer[1]};
  float* outputs[2] = {outBuffer[0], outBuffer[1]};
  static const float kFilters[] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};
  static const std::int32_t kBlocks[] = {0, 1, 7, 64, 511, 512, 4096, kMaxBlock, -3};
  static const double kTempos[] = {120.0, 0.0, -5.0, NAN, 1e6, 33.3};
  static const float kValues[] = {0.0f, 1.0f, 0.5f, NAN, INFINITY, -1.0f, 10.0f};
  double position = 0.0;
  for (int round = 0; round < 120; ++round) {
    effect->setParameter(effect, 8, random.pick(kFilters));
    effect->setParameter(effect, static_cast<int>(random.between(0, 6)), random.pick(kValues));
    effect->setParameter(effect, 7, static_cast<float>(random.below(10)) / 9.0f);
    effect->setParameter(effect, static_cast<int>(random.between(32, 558)), random.unitFloat());
    if (random.chance(0.1))
      effect->setParameter(effect, static_cast<int>(22 + random.below(10)), 1.0f);
    quietAnswers.answerTime = random.chance(0.8);
    quietAnswers.time.tempo = random.pick(kTempos);
    quietAnswers.time.flags =
        vst::kVstTempoValid | (random.chance(0.5) ? vst::kVstTransportPlaying : 0);
    position = random.chance(0.9) ? position + 512.0 : random.unit() * 4e9 - 2e9;
    quietAnswers.time.samplePos = position;
    quietAnswers.tempoAt = static_cast<vst::intptr>(random.next());
    const std::int32_t frames = random.pick(kBlocks);
    for (std::int32_t i = 0; i < kMaxBlock && i < (frames > 0 ? frames : 0); ++i)
      inBuffer[0][i] = random.unitFloat() * 2.0f - 1.0f;
    if (frames > 0 && random.chance(0.2))
      inBuffer[0][random.below(static_cast<std::uint32_t>(frames))] = NAN;
    if (random.chance(0.5))
      effect->processReplacing(effect, inputs, outputs, frames);
    else
      effect->process(effect, inputs, outputs, frames);
  }
}

void runRealtime(std::uint64_t seed, const RunMode&, CaseLog& log) {
  // The shared installation and the bank the probed instances load are made here first: a
  // probe's child that made them would leave the folder behind when it ends, or write a bank
  // the rest of the suite does not know of.
  if (vst::AEffect* first = createBareEffect(&quietHost))
    first->dispatcher(first, vst::effClose, 0, 0, nullptr, 0.0f);
  vst::AEffect* effect = nullptr;  // the instance made last
  const ProbeResult result = probeRealtime(
      [&effect]() -> const void* {
        effect = createBareEffect(&quietHost);
        return effect ? reinterpret_cast<const void*>(effect->dispatcher) : nullptr;
      },
      [&effect, seed] { audioWork(effect, seed); },
      [&effect] { effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f); });
  log.tried(120);
  logProbeResult(result, log);
}

}  // namespace

Category realtimeCategory() {
  Category c;
  c.number = 9;
  c.name = "real-time safety";
  c.quickSeeds = [] { return seedRange(9001, 3); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runRealtime;
  return c;
}

}  // namespace hostile
