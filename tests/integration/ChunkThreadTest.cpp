// Chunks taken as hosts take them: on a thread of their own while the audio thread processes
// blocks and writes parameters (and the pattern), and the editor is open in a real window and
// idles on this thread. Every chunk taken is whole: a second instance accepts it. Now and then
// a chunk is restored while the others run. Built with ThreadSanitizer this proves the chunk
// path free of data races. GW_EDITOR_STRESS_SECONDS sets the time (default 2).
// Hosts also save from a worker while the user renames: renames, restores and a second chunk
// taker run against the first, and each thread's chunk stays its own until it asks again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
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

// Where program 0's name lies in a bank chunk: after the bank header (156 bytes) and the
// record's seven words.
constexpr std::size_t kFirstNameOffset = 156 + 28;
constexpr std::size_t kNameField = 28;

std::string firstProgramName(const std::uint8_t* chunk) {
  const char* name = reinterpret_cast<const char*>(chunk + kFirstNameOffset);
  return std::string(name, strnlen(name, kNameField));
}

void rename(host::Plugin& fx, const char* name) {
  fx.dispatch(vst::effSetProgramName, 0, 0, const_cast<char*>(name));
}

vst::intptr takeChunk(host::Plugin& fx, const std::uint8_t*& data) {
  void* pointer = nullptr;
  const vst::intptr size = fx.dispatch(vst::effGetChunk, 0, 0, &pointer);
  data = static_cast<const std::uint8_t*>(pointer);
  return size;
}

struct RunningInstance {
  explicit RunningInstance(TestInstallation& installation) {
    installation.writeBank(emptyBank());
    host.setRecordAudioQueries(false);
    created = installation.instantiate(host);
  }
  host::Host host;
  CreatedInstance created;
};

// A chunk handed to one thread is not overwritten when another thread takes one: the first
// thread's bytes stay as they were until it asks again.
TEST(ChunkThreadTest, AChunkStaysItsTakersUntilItAsksAgain) {
  TestInstallation installation;
  RunningInstance instance(installation);
  ASSERT_NE(instance.created.plugin, nullptr);
  host::Plugin& fx = *instance.created.plugin;
  rename(fx, "First saver's name");

  std::mutex mutex;
  std::condition_variable changed;
  int stage = 0;  // 1: the first saver holds its chunk; 2: the second has taken one
  auto waitFor = [&](int wanted) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stage >= wanted; });
  };
  auto advance = [&](int to) {
    std::lock_guard<std::mutex> lock(mutex);
    stage = to;
    changed.notify_all();
  };

  const std::uint8_t* second = nullptr;
  std::thread secondSaver([&] {
    waitFor(1);
    rename(fx, "Second saver's name");
    ASSERT_GT(takeChunk(fx, second), 0);
    advance(2);
  });
  const std::uint8_t* first = nullptr;
  const vst::intptr size = takeChunk(fx, first);
  ASSERT_GT(size, 0);
  const std::vector<std::uint8_t> copy(first, first + size);
  advance(1);
  waitFor(2);
  secondSaver.join();

  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "both threads were handed the same buffer";
  EXPECT_EQ(firstProgramName(second), "Second saver's name");
  EXPECT_EQ(std::memcmp(first, copy.data(), copy.size()), 0)
      << "the first saver's chunk changed under it: program 0 is now \"" << firstProgramName(first)
      << "\"";
  EXPECT_EQ(firstProgramName(first), "First saver's name");
  // Asking again gives this thread the state of now.
  ASSERT_GT(takeChunk(fx, first), 0);
  EXPECT_EQ(firstProgramName(first), "Second saver's name");
}

// Two savers take chunks while a third thread renames program 0 and restores earlier chunks,
// and the audio thread processes. Every chunk names program 0 by one of the names given,
// whole, and is accepted by another instance. Under ThreadSanitizer this also shows the
// names and the chunk buffers free of data races.
TEST(ChunkThreadTest, TwoSaversWhileProgramsAreRenamedAndRestored) {
  TestInstallation installation;
  RunningInstance instance(installation);
  RunningInstance mirrorInstance(installation);
  ASSERT_NE(instance.created.plugin, nullptr);
  ASSERT_NE(mirrorInstance.created.plugin, nullptr);
  host::Plugin& fx = *instance.created.plugin;
  host::Plugin& mirror = *mirrorInstance.created.plugin;
  fx.open();
  fx.setSampleRate(44100.0f);
  fx.setBlockSize(256);
  fx.resume();
  // Names of the same length: a copy torn by a rename shows as a mix of the two.
  const char* const names[] = {"Renamed by the user AAA", "Renamed by the user BBB"};
  rename(fx, names[0]);

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0}, renames{0}, restores{0}, taken{0}, torn{0}, refused{0};
  std::thread audio([&] {
    constexpr int kFrames = 256;
    std::vector<float> in0(kFrames, 0.25f), in1(kFrames, 0.0f), out0(kFrames), out1(kFrames);
    float* inputs[] = {in0.data(), in1.data()};
    float* outputs[] = {out0.data(), out1.data()};
    while (!stop.load(std::memory_order_relaxed)) {
      fx.processReplacing(inputs, outputs, kFrames);
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  std::thread renamer([&] {
    std::minstd_rand random(3);
    std::vector<std::uint8_t> earlier;
    while (!stop.load(std::memory_order_relaxed)) {
      rename(fx, names[random() % 2]);
      renames.fetch_add(1, std::memory_order_relaxed);
      if (random() % 16 == 0) {
        if (!earlier.empty() && fx.setChunk(earlier) == 1)
          restores.fetch_add(1, std::memory_order_relaxed);
        earlier = fx.chunk();
      }
    }
  });
  std::mutex mirrorLock;  // the savers share one mirror; its restores need not overlap
  auto saver = [&] {
    while (!stop.load(std::memory_order_relaxed)) {
      const std::uint8_t* data = nullptr;
      const vst::intptr size = takeChunk(fx, data);
      if (size <= 0 || data == nullptr) {
        refused.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      const std::string name = firstProgramName(data);
      if (name != names[0] && name != names[1]) torn.fetch_add(1, std::memory_order_relaxed);
      const std::vector<std::uint8_t> copy(data, data + size);
      taken.fetch_add(1, std::memory_order_relaxed);
      std::lock_guard<std::mutex> lock(mirrorLock);
      if (mirror.setChunk(copy) != 1) refused.fetch_add(1, std::memory_order_relaxed);
    }
  };
  std::thread firstSaver(saver), secondSaver(saver);

  std::this_thread::sleep_for(std::chrono::duration<double>(stressSeconds()));
  stop.store(true, std::memory_order_relaxed);
  audio.join();
  renamer.join();
  firstSaver.join();
  secondSaver.join();

  EXPECT_GT(blocks.load(), 0);
  EXPECT_GT(renames.load(), 0);
  EXPECT_GT(restores.load(), 0);
  EXPECT_GT(taken.load(), 1);
  EXPECT_EQ(torn.load(), 0) << "chunks whose program 0 name was neither name given";
  EXPECT_EQ(refused.load(), 0) << "a chunk taken under way was not whole";
}

}  // namespace
}  // namespace gwit
