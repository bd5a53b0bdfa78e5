// What the editor costs. Off-screen, through the editor's own code on the software surface
// (the headless window): idle with nothing to do, idle after a parameter change from another
// thread, idle after a program change (the full repaint), open, close, and a drag of a step
// slider. In a real X11 window (skipped without DISPLAY): the editor thread's CPU time while
// the host idles it 30 times a second for 10 s and an audio thread plays. The time to make
// and close an instance of the real binary. Memory: the heap
// that 100 instances of the real binary hold with their editors closed, beside a packaged
// mono gate when it is installed.
//   build/bench/editor_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/GateEditor.h"
#include "vst2/GateEffect.h"
#ifdef GW_BENCH_EDITOR_WINDOW
#include "host/EditorWindow.h"
#endif
#include "host/ExecutablePath.h"
#include "host/Host.h"
#include "platform/LoadEnvironment.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/support/QuietHost.h"
#include "vst2/Vst2Editor.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPackagedGate = "/usr/lib/vst/lsp-plugins/gate-mono.so";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of the calling thread, which sleeps do not count.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The effect built with its editor, opened in an off-screen host window, painted and idled
// until it has settled. With a scale, the stereo edition in the Clear look at that scale
// (the mono plug-in has its 100 % Classic window only).
class OffScreenEditor {
 public:
  explicit OffScreenEditor(int scalePercent = 0)
      : effect_(&testsupport::versionOnlyHost, environment_, &gw::createGateEditor,
                scalePercent == 0 ? gw::kMonoEdition : gw::kStereoEdition),
        editor_(*gw::gateEditorOf(effect_)) {
    if (scalePercent != 0) {
      gw::EditorPreferences chosen;
      chosen.scalePercent = scalePercent;
      chosen.look = gw::Look::clear;
      editor_.setPreferences(chosen);
    }
    open();
  }
  ~OffScreenEditor() { editor_.close(); }

  gw::GateEffect& effect() { return effect_; }
  gw::GateEditor& editor() { return editor_; }
  platform::headless::HeadlessWindow& window() { return *host_.window(); }

  void open() {
    editor_.open(host_.parentHandle());
    host_.window()->expose();
    editor_.idle();
    editor_.idle();
  }

 private:
  platform::SilentLoadEnvironment environment_;
  gw::GateEffect effect_;
  gw::GateEditor& editor_;
  platform::headless::HeadlessHost host_;
};

// Benchmarks that take an argument run the stereo edition's editor at that scale.
int scaleOf(const benchmark::State& state) { return state.range(0); }

void idleNothingChanged(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  for (auto _ : state) rig.editor().idle();
}

// A thread of its own that changes one parameter when asked, as a host's automation thread
// does; the time counted is the editor's next idle alone.
void idleAfterParameterFromAnotherThread(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  std::atomic<int> requested{0}, done{0};
  std::atomic<bool> stop{false};
  std::thread automation([&] {
    int seen = 0;
    while (!stop.load()) {
      const int r = requested.load();
      if (r == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = r;
      rig.effect().setParameter(0 /* mix */, (r % 2) ? 0.25f : 0.75f);
      done.store(r);
    }
  });
  int round = 0;
  for (auto _ : state) {
    requested.store(++round);
    while (done.load() != round) std::this_thread::yield();
    const Clock::time_point start = Clock::now();
    rig.editor().idle();
    state.SetIterationTime(seconds(Clock::now() - start));
  }
  stop.store(true);
  automation.join();
}

void idleAfterProgramChange(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  int program = 0;
  for (auto _ : state) {
    program = 1 - program;
    rig.effect().setProgram(program);
    const Clock::time_point start = Clock::now();
    rig.editor().idle();
    state.SetIterationTime(seconds(Clock::now() - start));
  }
}

// Open as a host opens: effEditOpen, the window's first paint and the first idle.
void openEditor(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  rig.editor().close();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    rig.open();
    state.SetIterationTime(seconds(Clock::now() - start));
    rig.editor().close();
  }
}

void closeEditor(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    rig.editor().close();
    state.SetIterationTime(seconds(Clock::now() - start));
    rig.open();
  }
}

// A press on a step slider and a drag down its whole height, one row per tracking pass. The
// tracking loop sleeps about 4 ms per pass and idles every 50 ms, as hosts expect, so the
// figure that counts is the CPU time per pass.
void dragStepSlider(benchmark::State& state) {
  OffScreenEditor rig(scaleOf(state));
  const kit::Rect r =
      kit::Scale(scaleOf(state) == 0 ? 100 : scaleOf(state)).rect(gw::layout::stepSliderRect(5));
  std::vector<platform::PointerState> passes;
  for (int y = r.top; y < r.bottom; ++y)
    passes.push_back({r.left + 8, y, platform::kLeftButton, 0});
  double cpu = 0;
  for (auto _ : state) {
    const double before = threadCpuSeconds();
    rig.window().press({r.left + 8, r.top, platform::kLeftButton, 0}, passes);
    cpu += threadCpuSeconds() - before;
  }
  state.counters["passes"] = static_cast<double>(passes.size());
  state.counters["cpu_us_per_pass"] =
      1e6 * cpu / (static_cast<double>(state.iterations()) * static_cast<double>(passes.size()));
}

// --- in a real window ------------------------------------------------------------------

// The real binary loaded by the host library, its editor in an X11 window of the host's,
// idled 30 times a second for 10 s while an audio thread plays at the pace of 44.1 kHz. The
// editor's CPU time is the idling thread's own clock around each idle.
void idleInX11WindowWhilePlaying(benchmark::State& state) {
#ifndef GW_BENCH_EDITOR_WINDOW
  state.SkipWithError("built without the host's X11 editor window");
#else
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: the X11 window case needs an X server (e.g. Xvfb)");
    return;
  }
  std::string error;
  auto library = host::PluginLibrary::open(host::defaultPluginPath(), error);
  if (!library) {
    state.SkipWithError(("the plug-in did not load: " + error).c_str());
    return;
  }
  host::Host host;
  host.answers.timeInfo = vst::VstTimeInfo{};
  host.answers.timeInfo->sampleRate = 44100.0;
  host.answers.timeInfo->tempo = 120.0;
  host.answers.timeInfo->flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
  host.setRecordAudioQueries(false);
  std::unique_ptr<host::Plugin> plugin = host.instantiate(*library);
  plugin->open();
  plugin->resume();
  std::unique_ptr<host::EditorWindow> window = host::EditorWindow::open(*plugin, error);
  if (!window) {
    state.SkipWithError(("no editor window: " + error).c_str());
    return;
  }
  window->idle(3, 10);

  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      constexpr int kBlock = 512;
      std::vector<float> in(kBlock, 0.1f), out0(kBlock), out1(kBlock);
      float* inputs[2] = {in.data(), in.data()};
      float* outputs[2] = {out0.data(), out1.data()};
      double position = 0;
      Clock::time_point next = Clock::now();
      while (!stop.load()) {
        host.answers.timeInfo->samplePos = position;
        plugin->processReplacing(inputs, outputs, kBlock);
        position += kBlock;
        next += std::chrono::microseconds(kBlock * 1000000 / 44100);
        std::this_thread::sleep_until(next);
      }
    });
    constexpr int kRate = 30, kSeconds = 10;
    double editorCpu = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRate * kSeconds; ++i) {
      const double before = threadCpuSeconds();
      window->idle();
      editorCpu += threadCpuSeconds() - before;
      std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 * (i + 1) / kRate));
    }
    const double wall = seconds(Clock::now() - start);
    stop.store(true);
    audio.join();
    state.SetIterationTime(wall);
    state.counters["editor_cpu_percent"] = 100.0 * editorCpu / wall;
    state.counters["us_per_idle"] = 1e6 * editorCpu / (kRate * kSeconds);
  }
  window.reset();
  plugin->suspend();
#endif
}

// --- instances ----------------------------------------------------------------------------

// An instance of the real binary made as a host makes it (the entry point, which loads the
// default bank and measures the editor, then effOpen) and closed again.
void createAndCloseInstance(benchmark::State& state) {
  std::string error;
  auto library = host::PluginLibrary::open(host::defaultPluginPath(), error);
  if (!library) {
    state.SkipWithError("the Gatewright plug-in did not load");
    return;
  }
  host::Host host;
  for (auto _ : state) {
    std::unique_ptr<host::Plugin> plugin = host.instantiate(*library);
    plugin->open();
    benchmark::DoNotOptimize(plugin.get());
    plugin.reset();
    host.clearCalls();
  }
}

// --- memory -----------------------------------------------------------------------------

// Heap in use: the arena's allocated chunks and the large blocks mapped on their own.
double heapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// 100 instances of a plug-in binary, each opened as a host opens it (effOpen, sample rate,
// block size) with its editor closed: the heap they hold, per instance beyond the first.
void instancesWithEditorsClosed(benchmark::State& state, const char* path, const char* missing) {
  std::string error;
  auto library = host::PluginLibrary::open(path, error);
  if (!library) {
    state.SkipWithError(missing);
    return;
  }
  constexpr int kInstances = 100;
  for (auto _ : state) {
    host::Host host;
    std::vector<std::unique_ptr<host::Plugin>> plugins;
    plugins.reserve(kInstances);
    plugins.push_back(host.instantiate(*library));
    plugins.back()->open();
    const double first = heapBytes();
    for (int i = 1; i < kInstances; ++i) {
      plugins.push_back(host.instantiate(*library));
      plugins.back()->open();
    }
    const double all = heapBytes();
    state.counters["KiB_per_instance"] = (all - first) / (kInstances - 1) / 1024.0;
    plugins.clear();
  }
}

// Instances of the stereo edition made in this process, each editor opened and closed once
// at the scale: the heap they hold afterwards beside what they held before the editors ever
// opened. A closed editor holds no picture at any scale, so the difference is near nothing.
void heapAfterEditorsOpenedAndClosed(benchmark::State& state) {
  constexpr int kInstances = 20;
  for (auto _ : state) {
    std::vector<std::unique_ptr<OffScreenEditor>> rigs;
    for (int i = 0; i < kInstances; ++i) {
      rigs.push_back(std::make_unique<OffScreenEditor>(static_cast<int>(state.range(0))));
      rigs.back()->editor().close();
    }
    const double closed = heapBytes();
    for (auto& rig : rigs) {
      rig->open();
      rig->editor().close();
    }
    state.counters["KiB_kept_per_instance"] = (heapBytes() - closed) / kInstances / 1024.0;
  }
}

void gatewrightInstances(benchmark::State& state) {
  instancesWithEditorsClosed(state, host::defaultPluginPath().c_str(),
                             "the Gatewright plug-in did not load");
}

void packagedGateInstances(benchmark::State& state) {
  instancesWithEditorsClosed(state, kPackagedGate,
                             "the packaged gate (lsp-plugins-vst) is not installed");
}

}  // namespace

// Argument 0: the mono plug-in's 100 % Classic window; 100 and 200: the stereo edition's
// Clear window at that scale.
BENCHMARK(idleNothingChanged)->Name("Editor/idle/nothing-changed")->Arg(0)->Arg(100)->Arg(200);
BENCHMARK(idleAfterParameterFromAnotherThread)
    ->Name("Editor/idle/one-parameter-from-another-thread")
    ->UseManualTime()
    ->Arg(0)
    ->Arg(100)
    ->Arg(200);
BENCHMARK(idleAfterProgramChange)
    ->Name("Editor/idle/after-program-change")
    ->UseManualTime()
    ->Arg(0)
    ->Arg(100)
    ->Arg(200);
BENCHMARK(openEditor)
    ->Name("Editor/open")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(100)
    ->Arg(200);
// Every closing is followed by an opening that is not counted: a fixed number of rounds, so
// the run's length does not grow with the cost of opening at 200 %.
BENCHMARK(closeEditor)
    ->Name("Editor/close")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Arg(0)
    ->Arg(100)
    ->Arg(200);
BENCHMARK(dragStepSlider)
    ->Name("Editor/drag-step-slider")
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(200);
BENCHMARK(heapAfterEditorsOpenedAndClosed)
    ->Name("Editor/heap-kept-after-open-and-close")
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1);
BENCHMARK(idleInX11WindowWhilePlaying)
    ->Name("EditorWindow/X11/idle-30-per-second-while-playing")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(createAndCloseInstance)
    ->Name("Instance/Gatewright/create-and-close")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(gatewrightInstances)->Name("Memory/Gatewright/100-instances")->Iterations(1);
BENCHMARK(packagedGateInstances)->Name("Memory/PackagedMonoGate/100-instances")->Iterations(1);

BENCHMARK_MAIN();
