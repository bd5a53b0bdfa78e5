// Cost per sample frame of processReplacing through the real plug-in binaries, the mono
// plug-in and Gatewright Stereo, loaded by the host library as a host would, beside a
// Debian-packaged mono and stereo gate for comparison, and of the CLAP edition
// (Gatewright.clap, mono) through the CLAP test host and of the VST 3 edition
// (Gatewright.vst3, mono) through the VST 3 test host, without events and with a parameter
// change every 32 samples. Every instance gets a different noise
// on each input.
//   build/bench/plugin_bench --benchmark_counters_tabular=true
// bench/stereo_table.py turns its JSON output into the table of stereo against mono.
// LadderSerialChain is a probe: the engine's ladder filter alone, run as the plug-in's HP2
// runs it, whose recursion from sample to sample bounds what HP2 can cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/StepFilter.h"
#include "host/ExecutablePath.h"
#include "host/FormatInstance.h"
#include "host/Host.h"
#if defined(GW_BENCH_LV2)
#include "host/Lv2Instance.h"
#endif
#include "host/PluginModule.h"

namespace {

constexpr const char* kPackagedGate = "/usr/lib/vst/lsp-plugins/gate-mono.so";
constexpr const char* kPackagedStereoGate = "/usr/lib/vst/lsp-plugins/gate-stereo.so";
constexpr double kSampleRate = 44100.0;

struct FilterType {
  const char* name;
  float value;
};
constexpr FilterType kFilterTypes[] = {
    {"LP1", 1.0f}, {"HP1", 0.7f}, {"LP2", 0.5f}, {"HP2", 0.3f}, {"band", 0.1f}};

enum class Input { noise, silence, impulseThenSilence };

// One loaded plug-in instance, switched on, with a host whose transport plays.
class Rig {
 public:
  explicit Rig(const std::string& path) {
    std::string error;
    library_ = host::PluginLibrary::open(path, error);
    if (!library_) return;
    host_.answers.timeInfo = vst::VstTimeInfo{};
    host_.answers.timeInfo->sampleRate = kSampleRate;
    host_.answers.timeInfo->tempo = 120.0;
    host_.answers.timeInfo->flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
    plugin_ = host_.instantiate(*library_);
    if (!plugin_) return;
    plugin_->dispatch(vst::effOpen);
    plugin_->dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
    plugin_->dispatch(vst::effSetBlockSize, 0, 4096);
    plugin_->dispatch(vst::effMainsChanged, 0, 1);
  }
  ~Rig() {
    if (plugin_) plugin_->dispatch(vst::effMainsChanged, 0, 0);
  }
  host::Plugin* plugin() { return plugin_.get(); }

  // Renders the two channels of `input` in blocks of `block` through processReplacing;
  // input c of the plug-in gets channel c mod 2.
  void render(const std::vector<float> (&input)[2], int block) {
    const int inputs = plugin_->effect()->numInputs;
    const int outputs = plugin_->effect()->numOutputs;
    out0_.resize(block);
    out1_.resize(block);
    std::vector<float*> in(inputs > 0 ? inputs : 1), out(outputs > 1 ? outputs : 2);
    for (std::size_t pos = 0; pos + block <= input[0].size(); pos += block) {
      for (std::size_t c = 0; c < in.size(); ++c)
        in[c] = const_cast<float*>(input[c % 2].data() + pos);
      out[0] = out0_.data();
      out[1] = out1_.data();
      host_.answers.timeInfo->samplePos = samplePos_;
      plugin_->processReplacing(in.data(), out.data(), block);
      samplePos_ += block;
    }
    benchmark::DoNotOptimize(out0_.data());
  }

 private:
  host::Host host_;
  std::unique_ptr<host::PluginLibrary> library_;
  std::unique_ptr<host::Plugin> plugin_;
  std::vector<float> out0_, out1_;
  double samplePos_ = 0.0;
};

// The mono CLAP plug-in (or the plug-in at `path`: the VST 3 edition), activated, through
// its format's test host; its transport plays.
class ClapRig {
 public:
  explicit ClapRig(const std::string& path = host::executableFolder() +
                                             "/Gatewright.clap#com.brightloom.gatewright") {
    std::string error;
    module_ = host::PluginModule::open(path, error);
    if (module_) fx_ = module_->instantiate({}, error);
    if (fx_) fx_->start(kSampleRate, 4096);
    time_.sampleRate = kSampleRate;
    time_.tempo = 120.0;
    time_.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
  }
  host::FormatInstance* fx() { return fx_.get(); }

  // As Rig::render, the first channel; with `eventEvery` > 0 a Cutoff value every that many
  // samples (values that differ, so each is a real change).
  void render(const std::vector<float>& input, int block, int eventEvery) {
    out_.resize(block);
    points_.clear();
    for (int o = 0; eventEvery > 0 && o < block; o += eventEvery)
      points_.push_back({o, 5, (o / eventEvery) % 2 ? 0.8 : 0.79});
    for (std::size_t pos = 0; pos + block <= input.size(); pos += block) {
      const float* in[] = {input.data() + pos};
      float* out[] = {out_.data()};
      time_.samplePos = samplePos_;
      fx_->process(in, out, block, &time_, points_.data(), points_.size());
      samplePos_ += block;
    }
    benchmark::DoNotOptimize(out_.data());
  }

 private:
  std::unique_ptr<host::PluginModule> module_;
  std::unique_ptr<host::FormatInstance> fx_;
  vst::VstTimeInfo time_{};
  std::vector<host::ParameterPoint> points_;
  std::vector<float> out_;
  double samplePos_ = 0.0;
};

// Two channels of the same kind (different noises for noise).
struct StereoInput {
  std::vector<float> channels[2];
};

StereoInput makeInput(Input kind, std::size_t frames) {
  StereoInput input;
  for (int c = 0; c < 2; ++c) {
    std::vector<float>& samples = input.channels[c];
    samples.assign(frames, 0.0f);
    if (kind == Input::noise) {
      std::mt19937 random(7 + c);
      std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
      for (float& s : samples) s = uniform(random);
    } else if (kind == Input::impulseThenSilence) {
      samples[0] = 1.0f;
    }
  }
  return input;
}

// One instance per binary, made at its first use and never destroyed: packaged plug-ins
// need not survive being closed during the program's exit.
Rig& rigFor(const std::string& path) {
  static std::map<std::string, Rig*> rigs;
  Rig*& rig = rigs[path];
  if (!rig) rig = new Rig(path);
  return *rig;
}

// The machine's timing is noisy; with --benchmark_repetitions the fastest run is the best
// estimate of the code's own cost, so it is reported beside the mean and the median.
double fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// Steady: targets that settle and stay. Moving: cutoff and resonance change every step and
// Smooth keeps them sliding.
template <typename Plugin>
void setUpGatewright(Plugin& p, float filterType, bool moving) {
  p.setParameter(0, 1.0f);  // all processed signal
  p.setParameter(2, moving ? 0.6f : 0.0f);
  p.setParameter(3, 0.3f);  // 16 steps over four beats
  p.setParameter(5, 0.8f);
  p.setParameter(6, 0.7f);
  p.setParameter(8, filterType);
  for (int s = 0; s < 16; ++s) {
    p.setParameter(32 + s, 1.0f);
    p.setParameter(48 + s, moving ? ((s & 1) ? 0.2f : 0.9f) : 0.5f);
    p.setParameter(64 + s, moving ? ((s & 1) ? 0.8f : 0.1f) : 0.5f);
  }
}

constexpr std::size_t kFrames = 1 << 16;

void reportPerSample(benchmark::State& state) {
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The mono plug-in or Gatewright Stereo.
void gatewright(benchmark::State& state, bool stereo, FilterType type, bool moving, Input kind) {
  Rig& rig = rigFor(stereo ? host::stereoPluginPath() : host::defaultPluginPath());
  if (!rig.plugin()) {
    state.SkipWithError(stereo ? "Gatewright Stereo did not load" : "Gatewright did not load");
    return;
  }
  setUpGatewright(*rig.plugin(), type.value, moving);
  const StereoInput input = makeInput(kind, kFrames);
  const int block = static_cast<int>(state.range(0));
  rig.render(input.channels, block);  // settle
  for (auto _ : state) rig.render(input.channels, block);
  reportPerSample(state);
}

#if defined(GW_BENCH_LV2)
// The LV2 plug-ins of the bundle beside the binaries, through the lilv host: the same
// settings set as an editor sets them, runs with the transport playing (a position only
// when it does not follow from the last).
class Lv2Rig {
 public:
  explicit Lv2Rig(int channels) {
    std::string error;
    instance_ = host::Lv2Instance::create(host::executableFolder() + "/gatewright.lv2", "",
                                          channels, {}, error);
    if (instance_) instance_->start(kSampleRate, 4096);
    time_.sampleRate = kSampleRate;
    time_.tempo = 120.0;
    time_.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
  }
  host::Lv2Instance* instance() { return instance_.get(); }

  void render(const std::vector<float> (&input)[2], int block) {
    out0_.resize(block);
    out1_.resize(block);
    const float* in[2];
    float* out[2] = {out0_.data(), out1_.data()};
    for (std::size_t pos = 0; pos + block <= input[0].size(); pos += block) {
      in[0] = input[0].data() + pos;
      in[1] = input[1].data() + pos;
      time_.samplePos = samplePos_;
      instance_->process(in, out, block, &time_, nullptr, 0);
      samplePos_ += block;
    }
    benchmark::DoNotOptimize(out0_.data());
  }

 private:
  std::unique_ptr<host::Lv2Instance> instance_;
  vst::VstTimeInfo time_{};
  std::vector<float> out0_, out1_;
  double samplePos_ = 0.0;
};

// Settings as setUpGatewright's, on the LV2 instance.
class Lv2Settings {
 public:
  explicit Lv2Settings(host::Lv2Instance& lv2) : lv2_(lv2) {}
  void setParameter(int index, float value) { lv2_.setParameter(index, value); }

 private:
  host::Lv2Instance& lv2_;
};

void lv2Gatewright(benchmark::State& state, bool stereo, FilterType type, bool moving) {
  static Lv2Rig* rigs[2] = {nullptr, nullptr};
  Lv2Rig*& rig = rigs[stereo ? 1 : 0];
  if (!rig) rig = new Lv2Rig(stereo ? 2 : 1);
  if (!rig->instance()) {
    state.SkipWithError("gatewright.lv2 did not load");
    return;
  }
  Lv2Settings settings(*rig->instance());
  setUpGatewright(settings, type.value, moving);
  const StereoInput input = makeInput(Input::noise, kFrames);
  const int block = static_cast<int>(state.range(0));
  rig->render(input.channels, block);  // settle
  for (auto _ : state) rig->render(input.channels, block);
  reportPerSample(state);
}
#endif
// The CLAP edition, set up as setUpGatewright sets up the VST 2 plug-in.
void gatewrightClap(benchmark::State& state, FilterType type, bool moving, int eventEvery) {
  static ClapRig* rig = new ClapRig();
  host::FormatInstance* fx = rig->fx();
  if (!fx) {
    state.SkipWithError("Gatewright.clap did not load");
    return;
  }
  setUpGatewright(*fx, type.value, moving);
  const StereoInput input = makeInput(Input::noise, kFrames);
  const int block = static_cast<int>(state.range(0));
  rig->render(input.channels[0], block, eventEvery);  // settle
  for (auto _ : state) rig->render(input.channels[0], block, eventEvery);
  reportPerSample(state);
}

// The VST 3 edition (mono), the same way.
void gatewrightVst3(benchmark::State& state, FilterType type, bool moving, int eventEvery) {
  static ClapRig* rig = new ClapRig(host::executableFolder() + "/Gatewright.vst3#Gatewright");
  host::FormatInstance* fx = rig->fx();
  if (!fx) {
    state.SkipWithError("Gatewright.vst3 did not load");
    return;
  }
  setUpGatewright(*fx, type.value, moving);
  const StereoInput input = makeInput(Input::noise, kFrames);
  const int block = static_cast<int>(state.range(0));
  rig->render(input.channels[0], block, eventEvery);  // settle
  for (auto _ : state) rig->render(input.channels[0], block, eventEvery);
  reportPerSample(state);
}

void packagedGate(benchmark::State& state, const char* path) {
  Rig& rig = rigFor(path);
  if (!rig.plugin()) {
    state.SkipWithError("the packaged gate (lsp-plugins-vst) is not installed");
    return;
  }
  const StereoInput input = makeInput(Input::noise, kFrames);
  const int block = static_cast<int>(state.range(0));
  rig.render(input.channels, block);
  for (auto _ : state) rig.render(input.channels, block);
  reportPerSample(state);
}

// The ladder's recursion alone, at the targets setUpGatewright's steady pattern gives HP2
// (cutoff 0.5 x 0.8, resonance 0.5 x 0.7 scaled into 0.08..1, Smooth 0), on the same noise.
// Within a block control and memories are locals, kept in registers: nothing but the chain
// from sample to sample sets the pace.
struct LadderChain {
  gw::FilterControl control;
  gw::FilterState<float> memory;

  // Not inlined: the loop is compiled on its own, as the plug-in's sample loop is.
  __attribute__((noinline)) void run(const float* input, float* output, std::size_t frames) {
    constexpr float kCutoff = 0.5f * 0.8f;
    constexpr float kRez = 0.5f * 0.7f * 0.92f + 0.08f;
    constexpr float kSmoothStep = 1.01f * 0.004f;
    gw::FilterControl c = control;
    gw::FilterState<float> m = memory;
    for (std::size_t i = 0; i < frames; ++i)
      output[i] =
          c.process<gw::FilterType::kHighPass2, false>(input[i], m, kCutoff, kRez, kSmoothStep);
    control = c;
    memory = m;
  }
};

void ladderSerialChain(benchmark::State& state) {
  const StereoInput input = makeInput(Input::noise, kFrames);
  std::vector<float> out(kFrames);
  const auto block = static_cast<std::size_t>(state.range(0));
  LadderChain chain;
  const auto render = [&] {
    for (std::size_t pos = 0; pos + block <= kFrames; pos += block)
      chain.run(input.channels[0].data() + pos, out.data() + pos, block);
    benchmark::DoNotOptimize(out.data());
  };
  render();  // settle
  for (auto _ : state) render();
  reportPerSample(state);
}

void registerAll() {
  for (const FilterType& type : kFilterTypes) {
    for (bool moving : {false, true}) {
      // Mono and stereo side by side, so that each pair runs under the same conditions.
      for (bool stereo : {false, true}) {
        const std::string name = std::string(stereo ? "GatewrightStereo/" : "Gatewright/") +
                                 type.name + (moving ? "/moving" : "/steady");
        benchmark::RegisterBenchmark(name.c_str(), gatewright, stereo, type, moving, Input::noise)
            ->ComputeStatistics("min", fastest)
            ->Arg(32)
            ->Arg(512)
            ->Arg(4096);
#if defined(GW_BENCH_LV2)
        // The same edition as an LV2 plug-in, right after it.
        benchmark::RegisterBenchmark(("Lv2" + name).c_str(), lv2Gatewright, stereo, type, moving)
            ->ComputeStatistics("min", fastest)
            ->Arg(32)
            ->Arg(512)
            ->Arg(4096);
#endif
      }
    }
    // The CLAP edition beside it: without events, and with one every 32 samples.
    for (int every : {0, 32}) {
      const std::string name = std::string("GatewrightClap/") + type.name +
                               (every ? "/steady/event-every-32" : "/steady");
      benchmark::RegisterBenchmark(name.c_str(), gatewrightClap, type, false, every)
          ->ComputeStatistics("min", fastest)
          ->Arg(512);
    }
    // And the VST 3 edition, the same two ways.
    for (int every : {0, 32}) {
      const std::string name = std::string("GatewrightVst3/") + type.name +
                               (every ? "/steady/event-every-32" : "/steady");
      benchmark::RegisterBenchmark(name.c_str(), gatewrightVst3, type, false, every)
          ->ComputeStatistics("min", fastest)
          ->Arg(512);
    }
    for (Input kind : {Input::silence, Input::impulseThenSilence}) {
      const std::string name = std::string("Gatewright/") + type.name +
                               (kind == Input::silence ? "/silence" : "/impulse-then-silence");
      benchmark::RegisterBenchmark(name.c_str(), gatewright, false, type, false, kind)->Arg(512);
    }
  }
  benchmark::RegisterBenchmark("LadderSerialChain", ladderSerialChain)
      ->ComputeStatistics("min", fastest)
      ->Arg(32)
      ->Arg(512)
      ->Arg(4096);
  benchmark::RegisterBenchmark("PackagedMonoGate", packagedGate, kPackagedGate)
      ->ComputeStatistics("min", fastest)
      ->Arg(32)
      ->Arg(512)
      ->Arg(4096);
  benchmark::RegisterBenchmark("PackagedStereoGate", packagedGate, kPackagedStereoGate)
      ->ComputeStatistics("min", fastest)
      ->Arg(32)
      ->Arg(512)
      ->Arg(4096);
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
