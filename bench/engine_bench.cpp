// Cost per sample frame of GateEngine::processBlock, with one channel and with two: the five
// filter types at steady state and with the pattern moving cutoff and resonance every step,
// at three block sizes; the same
// with the coefficients forced to be computed every sample; silence and an impulse followed
// by silence, whose decaying tails would run into subnormal numbers without the flushing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/GateEngine.h"

namespace {

// A stopped host with a valid tempo: the clock runs freely, as in a quiet moment of a song.
gw::TimeRecord stoppedHost() {
  gw::TimeRecord time;
  time.playStateKnown = true;
  time.positionKnown = true;
  time.tempoKnown = true;
  time.tempoBpm = 120.0;
  time.sampleRate = 44100.0;
  return time;
}

enum class Scenario { kSteady, kMoving, kRecomputeEverySample, kSilence, kImpulseThenSilence };

// Filter values well inside each type's range: LP1, HP1, LP2, HP2, band.
constexpr float kFilterValues[] = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f};

struct Setup {
  explicit Setup(int channels) : engine(channels) {}
  gw::SoundParameters sound;
  gw::StepPattern pattern;
  gw::GateEngine engine;
  gw::TimeRecord host = stoppedHost();
  std::vector<float> input0;
  std::vector<float> input1;
  std::vector<float> output0;
  std::vector<float> output1;
};

void prepare(Setup& s, Scenario scenario, int filterType, int blockSize) {
  s.sound.attack.store(0.8f);
  s.sound.factor.store(0.0f);  // x1: a step every 1378 samples at 44.1 kHz and 120 bpm
  s.sound.cutoff.store(0.8f);
  s.sound.rez.store(0.6f);
  s.sound.filter.store(kFilterValues[filterType]);
  for (int step = 0; step < gw::kStepsPerRow; ++step) {
    const bool odd = (step & 1) != 0;
    s.pattern.set(step, odd ? 0.6f : 1.0f);
    const bool moving = scenario == Scenario::kMoving;
    // Moving: cutoff and resonance change at every step, so after each step boundary the
    // levels slew for up to 248 samples (Smooth 0) and the coefficients follow them.
    s.pattern.set(gw::kStepsPerRow + step, moving && odd ? 0.2f : 0.9f);
    s.pattern.set(2 * gw::kStepsPerRow + step, moving && odd ? 0.9f : 0.4f);
  }
  s.engine.setRecomputeCoefficientsEverySample(scenario == Scenario::kRecomputeEverySample);

  s.input0.assign(blockSize, 0.0f);
  s.input1.assign(blockSize, 0.0f);
  s.output0.assign(blockSize, 0.0f);
  s.output1.assign(blockSize, 0.0f);
  if (scenario == Scenario::kSilence || scenario == Scenario::kImpulseThenSilence) return;
  std::uint32_t noise = 12345u;
  for (std::vector<float>* input : {&s.input0, &s.input1}) {  // a different noise in each
    for (float& sample : *input) {
      noise = noise * 1664525u + 1013904223u;
      sample = static_cast<float>(static_cast<std::int32_t>(noise)) * (0.5f / 2147483648.0f);
    }
  }
}

void runBlock(Setup& s, int blockSize) {
  gw::BlockBuffers buffers;
  buffers.inputs[0] = s.input0.data();
  buffers.inputs[1] = s.input1.data();
  buffers.outputs[0] = s.output0.data();
  buffers.outputs[1] = s.output1.data();
  s.engine.processBlock(s.sound, s.pattern, s.host, buffers, blockSize, true);
}

void engineBench(benchmark::State& state, Scenario scenario) {
  const int filterType = static_cast<int>(state.range(0));
  const int blockSize = static_cast<int>(state.range(1));
  Setup s(static_cast<int>(state.range(2)));
  prepare(s, scenario, filterType, blockSize);
  if (scenario == Scenario::kImpulseThenSilence) {
    s.input0[0] = s.input1[0] = 1.0f;
    runBlock(s, blockSize);
    s.input0[0] = s.input1[0] = 0.0f;
  }
  // Let the levels settle (a few steps) before measuring.
  for (int done = 0; done < 20000; done += blockSize) runBlock(s, blockSize);

  for (auto _ : state) {
    runBlock(s, blockSize);
    benchmark::DoNotOptimize(s.output0.data());
    benchmark::ClobberMemory();
  }
  // Seconds per sample frame (one sample of every channel), printed with an SI prefix (e.g.
  // "9.8n" for 9.8 ns).
  state.counters["per_sample"] = benchmark::Counter(
      static_cast<double>(blockSize),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The machine's timing is noisy; with --benchmark_repetitions the fastest run is the best
// estimate of the code's own cost, so it is reported beside the mean and the median.
double fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void typesAndBlocks(benchmark::internal::Benchmark* b) {
  b->ArgNames({"type", "block", "channels"});
  b->ComputeStatistics("min", fastest);
  for (int type = 0; type < 5; ++type) {
    for (int block : {32, 512, 4096}) {
      for (int channels : {1, 2}) b->Args({type, block, channels});
    }
  }
}

BENCHMARK_CAPTURE(engineBench, steady, Scenario::kSteady)->Apply(typesAndBlocks);
BENCHMARK_CAPTURE(engineBench, moving, Scenario::kMoving)->Apply(typesAndBlocks);
BENCHMARK_CAPTURE(engineBench, recomputeEverySample, Scenario::kRecomputeEverySample)
    ->Apply(typesAndBlocks);
BENCHMARK_CAPTURE(engineBench, silence, Scenario::kSilence)->Apply(typesAndBlocks);
BENCHMARK_CAPTURE(engineBench, impulseThenSilence, Scenario::kImpulseThenSilence)
    ->Apply(typesAndBlocks);

}  // namespace

BENCHMARK_MAIN();
