// The editor while three threads work at once, for a bounded time: an audio thread processing
// blocks and changing the pattern (the end of a block then passes 22..79 to the editor), an
// automation thread writing random parameters and changing programs, and the editor's thread
// opening, idling, clicking and closing the window again and again. Run under ThreadSanitizer
// (-DGATEWRIGHT_SANITIZE=thread) this proves the editor free of data races; everywhere it
// checks that the last values reach the controls. GW_EDITOR_STRESS_SECONDS sets the time
// (default 2).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "editor/GateEditor.h"
#include "platform/headless/HeadlessWindow.h"
#include "vst2/GateEffect.h"
#include "vst2/Vst2Editor.h"

namespace {

// A host that only counts, so that it takes nothing from the audio thread.
std::atomic<long> automations{0};
vst::intptr VSTCALLBACK countingHost(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr,
                                     void*, float) {
  if (opcode == vst::audioMasterVersion) return 2400;
  if (opcode == vst::audioMasterAutomate) automations.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

double stressSeconds() {
  const char* text = std::getenv("GW_EDITOR_STRESS_SECONDS");
  const double seconds = text != nullptr ? std::atof(text) : 2.0;
  return seconds > 0.0 ? seconds : 2.0;
}

TEST(EditorThreadStressTest, AudioAutomationAndEditorThreadsAtOnce) {
  platform::SilentLoadEnvironment environment;
  gw::GateEffect effect(&countingHost, environment, &gw::createGateEditor);
  auto& editor = *gw::gateEditorOf(effect);
  effect.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0}, writes{0};

  std::thread audio([&] {
    constexpr int kFrames = 64;
    std::vector<float> left(kFrames, 0.25f), right(kFrames, 0.0f), outL(kFrames), outR(kFrames);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    std::minstd_rand random(1);
    while (!stop.load(std::memory_order_relaxed)) {
      if (random() % 4 == 0)
        effect.setParameter(gw::kParamPattern, static_cast<float>(random() % 10) / 9.0f);
      effect.processReplacing(inputs, outputs, kFrames);
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  std::thread automation([&] {
    std::minstd_rand random(2);
    while (!stop.load(std::memory_order_relaxed)) {
      if (random() % 64 == 0) {
        effect.setProgram(static_cast<vst::int32>(random() % 30));
      } else {
        effect.setParameter(static_cast<vst::int32>(random() % 559),
                            static_cast<float>(random() % 1001) / 1000.0f);
      }
      writes.fetch_add(1, std::memory_order_relaxed);
    }
  });

  // The editor's thread: this one. The first opening loads the bitmaps and, on Windows,
  // starts the window system, which can take seconds under Wine; it is done before the clock
  // starts, so that every timed round is a plain one.
  {
    platform::headless::HeadlessHost host;
    editor.open(host.parentHandle());
    editor.idle();
    editor.close();
  }
  std::minstd_rand random(3);
  long openings = 0;
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(stressSeconds()));
  while (std::chrono::steady_clock::now() < end) {
    platform::headless::HeadlessHost host;
    editor.open(host.parentHandle());
    ++openings;
    host.window()->expose();
    for (int i = 0; i < 20; ++i) {
      editor.idle();
      const int step = static_cast<int>(random() % 48);
      const kit::Rect r = gw::layout::stepSliderRect(step);
      switch (random() % 4) {
        case 0: host.window()->press({r.left + 3, r.top + 5, platform::kLeftButton, 0}); break;
        case 1:
          host.window()->press(
              {400 + 12 * static_cast<int>(random() % 5), 40, platform::kLeftButton, 0});
          break;
        case 2: editor.keyDown({0, platform::kKeyUp, 0}); break;
        default: break;
      }
    }
    editor.close();
    // Updates keep arriving while the window is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Last round: the window stays open while the other threads stop.
  platform::headless::HeadlessHost host;
  editor.open(host.parentHandle());
  editor.idle();
  stop.store(true, std::memory_order_relaxed);
  audio.join();
  automation.join();
  editor.idle();

  EXPECT_GT(blocks.load(), 0);
  EXPECT_GT(writes.load(), 0);
  EXPECT_GT(openings, 1);
  EXPECT_GT(automations.load(), 0);
  // The automation thread alone wrote the sound parameters: the controls end at its values.
  const gw::EditorControls& c = editor.controls();
  for (int p = 0; p < 7; ++p) {
    EXPECT_EQ(c.knobs[p]->value(), effect.getParameter(p)) << "knob " << p;
    EXPECT_EQ(c.displays[1 + p]->value(), effect.getParameter(p)) << "display of " << p;
  }
  EXPECT_EQ(c.filterTypeSlider->value(), effect.getParameter(gw::kParamFilter));
  editor.close();
}

}  // namespace
