// Chunks taken as hosts take them: on a thread of their own while the audio thread processes
// blocks and writes parameters (and the pattern), and the editor is open in a real window and
// idles on this thread. Every chunk taken is whole: a second instance accepts it. Now and then
// a chunk is restored while the others run. Built with ThreadSanitizer this proves the chunk
// path free of data races. GW_EDITOR_STRESS_SECONDS sets the time (default 2).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "host/EditorWindow.h"
#include "tests/integration/support/ProgramModel.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

double stressSeconds() {
  const char* text = std::getenv("GW_EDITOR_STRESS_SECONDS");
  const double seconds = text != nullptr ? std::atof(text) : 2.0;
  return seconds > 0.0 ? seconds : 2.0;
}

TEST(ChunkThreadTest, ChunksTakenWhileTheAudioThreadProcessesAndTheEditorIdles) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: the editor needs an X server (Xvfb)";
  TestInstallation installation;
  installation.writeBank(emptyBank());
  host::Host host;
  host.setRecordAudioQueries(false);
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  host::Plugin& fx = *created.plugin;
  host::Host mirrorHost;
  CreatedInstance mirrorCreated = installation.instantiate(mirrorHost);
  ASSERT_NE(mirrorCreated.plugin, nullptr);
  host::Plugin& mirror = *mirrorCreated.plugin;
  fx.open();
  fx.setSampleRate(44100.0f);
  fx.setBlockSize(256);
  fx.resume();
  std::string error;
  std::unique_ptr<host::EditorWindow> window = host::EditorWindow::open(fx, error);
  ASSERT_NE(window, nullptr) << error;

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0}, chunks{0}, refused{0}, restores{0};
  std::thread audio([&] {
    constexpr int kFrames = 256;
    std::vector<float> in0(kFrames, 0.25f), in1(kFrames, 0.0f), out0(kFrames), out1(kFrames);
    float* inputs[] = {in0.data(), in1.data()};
    float* outputs[] = {out0.data(), out1.data()};
    std::minstd_rand random(1);
    while (!stop.load(std::memory_order_relaxed)) {
      for (int i = 0; i < 8; ++i)
        fx.setParameter(static_cast<int>(random() % 559),
                        static_cast<float>(random() % 1001) / 1000.0f);
      if (random() % 4 == 0) fx.setParameter(7, static_cast<float>(random() % 10) / 9.0f);
      fx.processReplacing(inputs, outputs, kFrames);
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  std::thread saver([&] {
    std::minstd_rand random(2);
    std::vector<std::uint8_t> earlier;
    while (!stop.load(std::memory_order_relaxed)) {
      const bool program = random() % 3 == 0;
      const std::vector<std::uint8_t> chunk = fx.chunk(program);
      chunks.fetch_add(1, std::memory_order_relaxed);
      if (mirror.setChunk(chunk, program) != 1) refused.fetch_add(1, std::memory_order_relaxed);
      if (!program && random() % 8 == 0) {
        if (!earlier.empty() && fx.setChunk(earlier) == 1)
          restores.fetch_add(1, std::memory_order_relaxed);
        earlier = chunk;
      }
    }
  });

  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(stressSeconds()));
  while (std::chrono::steady_clock::now() < end) window->idle(1, 5);
  stop.store(true, std::memory_order_relaxed);
  audio.join();
  saver.join();
  window->idle(2);

  EXPECT_GT(blocks.load(), 0);
  EXPECT_GT(chunks.load(), 1);
  EXPECT_GT(restores.load(), 0);
  EXPECT_EQ(refused.load(), 0) << "a chunk taken under way was not whole";
  // Once the threads are still, the chunk holds exactly what the parameters say.
  ASSERT_EQ(mirror.setChunk(fx.chunk()), 1);
  EXPECT_EQ(mirror.program(), fx.program());
  for (int p = 0; p < kNumPrograms; ++p)
    EXPECT_EQ(differences(readProgram(mirror, p), readProgram(fx, p)), "") << "program " << p;
  window.reset();
}

}  // namespace
}  // namespace gwit
