// gatewright-render --out-dir over 64 ten-second stereo files: all of them at once on every
// core (--jobs = cores) against the same files one after another, as a batch of --jobs 1 and
// as a loop of 64 single renders, through the real binary and the default plug-in. The
// speed-up counters are those runs' times over the batch's on all cores. The files live in
// TMPDIR (default /tmp).
//   cmake -S . -B build/bench -G Ninja -DGATEWRIGHT_BENCH=ON -DGATEWRIGHT_TESTS=OFF
//   cmake --build build/bench --target render_batch_bench -j5
//   build/bench/render_batch_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "host/ExecutablePath.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 64;
constexpr double kSeconds = 10.0;
constexpr double kRate = 44100.0;

// The input folder, made once: each file its own chord, so no two renders are alike.
const fs::path& inputs() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("gw-render-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(d / "in");
    const std::size_t frames = static_cast<std::size_t>(kSeconds * kRate);
    for (int f = 0; f < kFiles; ++f) {
      render::AudioData a;
      a.sampleRate = kRate;
      a.channels.assign(2, std::vector<float>(frames));
      for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < frames; ++i) {
          const double t = static_cast<double>(i) / kRate;
          a.channels[c][i] =
              static_cast<float>(0.3 * std::sin(2 * M_PI * (110.0 + 7.0 * f + 55.0 * c) * t) +
                                 0.2 * std::sin(2 * M_PI * 331.0 * t));
        }
      std::string error;
      render::writeWav((d / "in" / ("loop" + std::to_string(f) + ".wav")).string(), a,
                       render::Encoding::pcm24, error);
    }
    return d;
  }();
  return dir;
}

double renderBatch(int jobs) {
  const fs::path out = inputs() / "out";
  fs::remove_all(out);
  const std::string command =
      host::executableFolder() + "/gatewright-render --quiet --bpm 128 --program 3 --jobs " +
      std::to_string(jobs) + " --out-dir " + out.string() + " " + (inputs() / "in").string();
  const auto begin = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return status == 0 ? seconds : -1.0;
}

// The same files as 64 runs of the tool, one file each, as a shell loop would.
double renderLoop() {
  const fs::path out = inputs() / "out";
  fs::remove_all(out);
  fs::create_directories(out);
  const auto begin = std::chrono::steady_clock::now();
  for (int f = 0; f < kFiles; ++f) {
    const std::string name = "loop" + std::to_string(f) + ".wav";
    const std::string command = host::executableFolder() +
                                "/gatewright-render --quiet --bpm 128 --program 3 " +
                                (inputs() / "in" / name).string() + " " + (out / name).string();
    if (std::system(command.c_str()) != 0) return -1.0;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double jobsOneSeconds = 0.0, loopSeconds = 0.0;

template <typename Run>
double measure(benchmark::State& state, Run run) {
  double total = 0.0;
  for (auto _ : state) {
    const double s = run();
    if (s < 0) state.SkipWithError("the render failed");
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["files"] = kFiles;
  return total / static_cast<double>(state.iterations());
}

void BM_SingleRendersInALoop(benchmark::State& state) { loopSeconds = measure(state, renderLoop); }

void BM_OneAfterAnother(benchmark::State& state) {
  jobsOneSeconds = measure(state, [] { return renderBatch(1); });
}

void BM_AllCoresAtOnce(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const double mean = measure(state, [&] { return renderBatch(cores); });
  state.counters["cores"] = cores;
  if (jobsOneSeconds > 0) state.counters["x_jobs1"] = jobsOneSeconds / mean;
  if (loopSeconds > 0) state.counters["x_loop"] = loopSeconds / mean;
  // The bar: 0.6 x cores times faster than one after another.
  state.counters["x_per_core_jobs1"] = jobsOneSeconds / mean / cores;
  state.counters["x_per_core_loop"] = loopSeconds / mean / cores;
}

BENCHMARK(BM_SingleRendersInALoop)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_OneAfterAnother)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_AllCoresAtOnce)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  inputs();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(inputs());
  return 0;
}
