// What a decaying tail costs: one full-scale impulse, then minutes of silence, against a
// normal signal, per filter type, through the built plug-in binary. A tail that sinks into
// subnormal numbers would make the late minutes dearer than the signal.
//   build/hostile_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/Host.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 4096;
constexpr int kMeasuredSeconds = 10;

// The value goes to parameter 8 as it is and selects the filter; the name only labels the
// benchmark.
struct FilterType {
  const char* name;
  float value;
};
constexpr FilterType kTypes[] = {
    {"LP1", 1.0f}, {"HP1", 0.7f}, {"LP2", 0.5f}, {"HP2", 0.3f}, {"band", 0.1f}};

enum class Signal { noise, tailAfterMinutes };

// Holds one plug-in instance with its own host and block buffers. host_ is declared before
// plugin_, so the plug-in is destroyed while its host still exists.
class Instance {
 public:
  Instance(const host::PluginLibrary& library, float filterType) {
    host_.answers.timeInfo = vst::VstTimeInfo{};
    host_.answers.timeInfo->sampleRate = kRate;
    host_.answers.timeInfo->tempo = 120.0;
    host_.answers.timeInfo->flags = vst::kVstTempoValid;  // stopped: the pattern runs freely
    plugin_ = host_.instantiate(library);
    // Leaves the buffers empty, so loaded() must be checked before anything is rendered.
    if (!plugin_) return;
    plugin_->dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    plugin_->dispatch(vst::effMainsChanged, 0, 1);
    plugin_->setParameter(0, 1.0f);  // all processed signal
    plugin_->setParameter(5, 0.6f);
    plugin_->setParameter(6, 0.95f);  // long, ringing tails
    plugin_->setParameter(8, filterType);
    // Puts all three rows of 16 steps at full value: parameters 32 to 47, 48 to 63 and 64 to 79.
    for (int s = 0; s < 16; ++s) {
      plugin_->setParameter(32 + s, 1.0f);
      plugin_->setParameter(48 + s, 1.0f);
      plugin_->setParameter(64 + s, 1.0f);
    }
    in_.assign(kBlock, 0.0f);
    out0_.assign(kBlock, 0.0f);
    out1_.assign(kBlock, 0.0f);
  }
  bool loaded() const { return plugin_ != nullptr; }

  // Renders one block with a single 1.0 at its start, then clears that sample so later blocks are
  // fed pure silence.
  void impulse() {
    in_[0] = 1.0f;
    block();
    in_[0] = 0.0f;
  }
  // Fills one block, which render() then repeats. The top 24 bits of the seed fit a float exactly
  // and map 0 to -1.0 and 16777215 to just below 1.0.
  void noise(unsigned& seed) {
    for (float& s : in_) {
      seed = seed * 1664525u + 1013904223u;
      s = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
  }
  void silence() { std::fill(in_.begin(), in_.end(), 0.0f); }
  // Rounds up to whole blocks: 10 s is 441000 frames, so 108 blocks run; 0 s runs none.
  void render(double seconds) {
    for (double done = 0; done < seconds * kRate; done += kBlock) block();
  }
  void block() {
    float* inputs[2] = {in_.data(), in_.data()};
    float* outputs[2] = {out0_.data(), out1_.data()};
    plugin_->processReplacing(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(out0_.data());
  }

 private:
  host::Host host_;
  std::unique_ptr<host::Plugin> plugin_;
  std::vector<float> in_, out0_, out1_;
};

// Loads the binary at the first call and keeps the result for the whole run; a failed load stays
// null and is not tried again.
const host::PluginLibrary* library() {
  static std::unique_ptr<host::PluginLibrary> loaded = [] {
    std::string error;
    return host::PluginLibrary::open(host::defaultPluginPath(), error);
  }();
  return loaded.get();
}

// Each iteration measures kMeasuredSeconds: of noise, or of silence after an impulse and
// `minutes` of silence already gone by (rendered before the clock starts).
void tail(benchmark::State& state, FilterType type, Signal signal) {
  if (!library()) return state.SkipWithError("the plug-in did not load");
  const double minutes = static_cast<double>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh instance each iteration, so no filter state carries over from the one before.
    Instance fx(*library(), type.value);
    if (!fx.loaded()) return state.SkipWithError("no effect");
    unsigned seed = 1;
    if (signal == Signal::noise) {
      fx.noise(seed);
    } else {
      fx.impulse();
      fx.render(minutes * 60.0);
    }
    state.ResumeTiming();
    fx.render(kMeasuredSeconds);
  }
  // Billions of frames per second, inverted, read as nanoseconds per frame: 3 iterations are
  // 0.001323 billion frames, so 0.01323 s of measured time gives 10.
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMeasuredSeconds * kRate * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void registerAll() {
  for (const FilterType& type : kTypes) {
    // tail() reads range(0) for every signal, so noise needs an argument too, though its value has
    // no effect there.
    benchmark::RegisterBenchmark((std::string("Tail/") + type.name + "/noise").c_str(), tail, type,
                                 Signal::noise)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(
        (std::string("Tail/") + type.name + "/silence_after_minutes").c_str(), tail, type,
        Signal::tailAfterMinutes)
        ->Arg(0)
        ->Arg(1)
        ->Arg(3)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the run, which only sees benchmarks already registered.
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
