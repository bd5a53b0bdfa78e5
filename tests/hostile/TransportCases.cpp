// Category 5: the host's time answers fuzzed on every block (no record, tempo 0, negative,
// NaN, 10^6 bpm; positions jumping back and forth, negative, near 2^31 and beyond;
// tempo-at answering 0 or garbage), after which a well-behaved host must find the pattern
// back on its song grid; and a free run of hours at 768 kHz that crosses the 2^31-sample
// mark with the steps keeping their pace (in the soak only).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

constexpr double k2p31 = 2147483648.0;
constexpr std::uint64_t kFreeRunSeed = 5000;

const double kTempos[] = {120.0, 0.0,   -120.0, std::nan(""), INFINITY, -INFINITY, 1e6,
                          1e-3,  1e-30, 1e300,  3.5e38,       60.0,     999.0,     4.9e-324};
// The last three are beyond 32 bits for a 64-bit host (low halves 1200000, 1200000, 0); a
// 32-bit host sees only the low half.
const vst::intptr kTempoAt[] = {0,
                                1200000,
                                -1,
                                -1200000,
                                1,
                                10000000000LL % 2147483647,
                                static_cast<vst::intptr>(0x7FFFFFFF),
                                1400000,
                                static_cast<vst::intptr>(0x100000000LL + 1200000),
                                static_cast<vst::intptr>(-0x100000000LL + 1200000),
                                static_cast<vst::intptr>(0x7FFFFFFF00000000LL)};

double fuzzPosition(double previous, Random& random) {
  switch (random.below(10)) {
    case 0: return previous - static_cast<double>(random.between(1, 1000000));    // backwards
    case 1: return previous + static_cast<double>(random.between(1, 100000000));  // forwards
    case 2: return -static_cast<double>(random.between(1, 1LL << 40));            // negative
    case 3: return k2p31 + static_cast<double>(random.between(-5000, 5000));      // near 2^31
    case 4: return -k2p31 + static_cast<double>(random.between(-5000, 5000));
    case 5: return random.chance(0.5) ? 1e18 : -1e18;
    case 6: return random.chance(0.5) ? std::nan("") : (random.chance(0.5) ? INFINITY : -INFINITY);
    case 7: return 4294967296.0 + random.unit() * 10.0;
    default: return previous + 512.0;  // plain playing
  }
}

// The output of a well-behaved stretch: the host plays from `start` at 120 bpm.
std::vector<float> renderSane(host::Plugin& fx, host::Host& host, double start, int blocks,
                              CaseLog& log) {
  StereoBlock block(512);
  block.in[0].fill(0.5f);
  std::vector<float> out;
  for (int b = 0; b < blocks; ++b) {
    host.answers.timeInfo = timeRecord(start + 512.0 * b, 120.0, 44100.0, true);
    runBlock(fx, block, BlockRequest{}, "well-behaved block " + std::to_string(b), log);
    out.insert(out.end(), block.out[0].data(), block.out[0].data() + 512);
  }
  return out;
}

void setGatePattern(host::Plugin& fx) {
  fx.setParameter(0, 1.0f);  // wet only
  fx.setParameter(3, 0.0f);  // one beat per cycle
  fx.setParameter(4, 0.0f);  // no shuffle
  fx.setParameter(5, 1.0f);
  fx.setParameter(6, 0.0f);
  fx.setParameter(8, 1.0f);  // LP1
  for (int s = 0; s < 16; ++s) {
    fx.setParameter(32 + s, (s % 2 == 0) ? 1.0f : 0.0f);
    fx.setParameter(48 + s, 1.0f);
    fx.setParameter(64 + s, 0.0f);
  }
}

void runFuzz(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  Random random(seed);
  host::Host host;
  const vst::intptr sendsTime[] = {1, 0, -1};
  host.answers.canDo["sendVstTimeInfo"] = random.pick(sendsTime);
  host.answers.tempoAt = random.pick(kTempoAt);
  if (random.chance(0.2)) host.answers.productString = "Buzz";
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  setGatePattern(*fx);
  fx->setParameter(3, random.unitFloat());
  fx->setParameter(4, random.unitFloat());
  StereoBlock block(4096);
  // The first block carries out the Pattern change of the setup; the state is taken after.
  runBlock(*fx, block, BlockRequest{}, "first block", log);
  const ProgramState before = readProgramState(*fx, fx->program());

  double position = 0.0;
  const int blocks = mode.soak ? 1000 : 150;
  for (int b = 0; b < blocks; ++b) {
    if (random.chance(0.15)) {
      host.answers.timeInfo.reset();  // no record at all
    } else {
      vst::VstTimeInfo t = timeRecord(position, random.pick(kTempos), 44100.0, random.chance(0.5));
      if (random.chance(0.5)) t.tempo = random.unit() * 400.0;
      if (random.chance(0.2)) t.flags = static_cast<vst::int32>(random.next());
      if (random.chance(0.1)) t.sampleRate = random.pick(kTempos);
      host.answers.timeInfo = t;
    }
    if (random.chance(0.2)) host.answers.tempoAt = static_cast<vst::intptr>(random.next());
    position = fuzzPosition(position, random);
    fillNoise(block.in[0].data(), 4096, random);
    BlockRequest request;
    request.frames = static_cast<std::int32_t>(random.between(0, 4096));
    request.call = random.chance(0.8) ? Call::replacing : Call::accumulating;
    block.out[0].fill(0.0f);
    runBlock(*fx, block, request, "fuzzed block " + std::to_string(b), log);
    if (log.failures().size() > 20) return;
  }
  const std::string changed = stateDifferences(readProgramState(*fx, fx->program()), before);
  if (!changed.empty()) log.fail("the time answers changed the program:" + changed);

  // A host that behaves again: a fresh instance playing the same stretch must sound the
  // same once the gate and filter have settled (the clock is re-aligned on every block).
  // The tempo comes from the record only when the host said it sends one.
  // A host that called itself Buzz at creation never moves the position; skip those too.
  if (host.answers.canDo["sendVstTimeInfo"] == 0 || host.answers.productString) return;
  {
    host::Host referenceHost;
    auto reference = createDefaultInstance(referenceHost);
    if (!reference) return log.fail("no reference effect");
    setGatePattern(*reference);
    setGatePattern(*fx);
    const double start = static_cast<double>(random.between(0, 10000000));
    const std::vector<float> fuzzed = renderSane(*fx, host, start, 200, log);
    const std::vector<float> clean = renderSane(*reference, referenceHost, start, 200, log);
    // The last 44100 samples (two cycles): within what a settled LP1 and gate differ by.
    for (std::size_t i = fuzzed.size() - 44100; i < fuzzed.size(); ++i) {
      if (std::fabs(fuzzed[i] - clean[i]) > 1e-3f) {
        log.fail("after the fuzzing, a well-behaved host hears " + describe(fuzzed[i]) +
                 " at sample " + std::to_string(i) + " of the stretch from " +
                 std::to_string(start) + " where a fresh instance gives " + describe(clean[i]));
        break;
      }
    }
  }
}

// Free running at 768 kHz for `minutes` of audio: the host reports a stopped transport at
// an unmoving position, so the clock counts by itself past 2^31 samples. Steps alternate
// open and closed; the middle of every step must be open or silent as the pattern says. In
// a soak of a given length the run ends after a third of that time at the latest, so a short
// soak has time for the random cases too (a replay renders it whole).
void runFreeRun(const RunMode& mode, CaseLog& log) {
  const double minutes = mode.soak ? 180.0 : 50.0;
  const double wallBudgetSeconds =
      mode.soak && mode.soakMinutes > 0.0 ? mode.soakMinutes * 60.0 / 3.0 : 1e300;
  constexpr double kRate = 768000.0;
  constexpr std::int32_t kBlock = 32768;
  constexpr std::int64_t kStep = 24000;  // 384000-sample beats at 120 bpm, one beat per cycle
  host::Host host;
  host.answers.timeInfo = timeRecord(0.0, 120.0, kRate, false);
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  fx->dispatch(vst::effSetBlockSizeAndSampleRate, 0, kBlock, nullptr, static_cast<float>(kRate));
  fx->dispatch(vst::effMainsChanged, 0, 1);
  setGatePattern(*fx);
  fx->setParameter(8, 0.5f);  // LP2

  std::vector<float> in(kBlock, 0.5f), out0(kBlock), out1(kBlock);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  const std::int64_t total = static_cast<std::int64_t>(minutes * 60.0 * kRate);
  const auto started = std::chrono::steady_clock::now();
  std::uint64_t wrongSteps = 0, nonFinite = 0, subnormal = 0, checkedSteps = 0;
  std::int64_t firstWrong = -1;
  std::int64_t done = 0;
  for (; done < total; done += kBlock) {
    if (done % (kBlock * 64) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
            wallBudgetSeconds)
      break;
    fx->processReplacing(inputs, outputs, kBlock);
    const OutputScan scan = scanOutput(out0.data(), kBlock);
    nonFinite += scan.nonFinite;
    subnormal += scan.subnormal;
    // Middles of the steps that lie in this block (after the first cycle has settled).
    std::int64_t middle = (done / kStep) * kStep + kStep / 2;
    for (; middle < done + kBlock; middle += kStep) {
      if (middle < done || middle < 16 * kStep) continue;
      const bool open = ((middle / kStep) % 16) % 2 == 0;
      const float v = out0[static_cast<std::size_t>(middle - done)];
      ++checkedSteps;
      if (open ? !(v > 0.05f) : v != 0.0f) {
        if (wrongSteps++ == 0) firstWrong = middle;
      }
    }
    if (done % (kBlock * 4096) == 0) host.clearCalls();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char line[256];
  std::snprintf(line, sizeof line,
                "%.1f of %.0f minutes at 768 kHz (%lld samples, past 2^31 at %.1f min) rendered "
                "in %.1f s%s, %.2f ns per sample, %llu step middles checked",
                static_cast<double>(done) / kRate / 60.0, minutes, static_cast<long long>(done),
                k2p31 / kRate / 60.0, seconds, done < total ? " (the soak's share of time)" : "",
                seconds * 1e9 / static_cast<double>(std::max<std::int64_t>(done, 1)),
                static_cast<unsigned long long>(checkedSteps));
  log.finding("free run", line);
  log.tried(static_cast<std::uint64_t>(done / kBlock));
  if (nonFinite) log.fail("free run: " + std::to_string(nonFinite) + " non-finite samples");
  if (subnormal) log.fail("free run: " + std::to_string(subnormal) + " subnormal samples");
  if (wrongSteps)
    log.fail("free run: " + std::to_string(wrongSteps) +
             " step middles out of the pattern, the first at sample " + std::to_string(firstWrong));
}

void runTransport(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  if (seed == kFreeRunSeed) return runFreeRun(mode, log);
  runFuzz(seed, mode, log);
}

}  // namespace

Category transportCategory() {
  Category c;
  c.number = 5;
  c.name = "transport";
  // The free run is soak only (soakOnceSeeds).
  c.quickSeeds = [] { return seedRange(5001, 40); };
  c.soakSeed = [](std::uint64_t draw) { return draw == kFreeRunSeed ? draw + 1 : draw; };
  c.soakOnceSeeds = [] { return std::vector<std::uint64_t>{kFreeRunSeed}; };
  c.run = runTransport;
  c.caseBudgetSeconds = 1800.0;
  return c;
}

}  // namespace hostile
