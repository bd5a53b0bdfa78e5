// The CLAP editor in a real window of the host's (X11, skipped without a display; Win32): the
// gui extension's answers, the host's timer driving the idle, and opening, closing and
// reopening while another thread processes audio; a click on a pattern button or a step bar
// reaching the host as a gesture (begin, value, end), carried by the timer or (Linux) by the
// host's watch of the editor's X connection alone, and that watch through every window and
// bad on_fd calls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/Scale.h"
#include "core/ChunkFormat.h"
#include "editor/EditorLayout.h"
#include "host/ClapInstance.h"
#include "host/EditorWindow.h"
#include "host/ExecutablePath.h"
#include "host/ParentWindow.h"
#include "host/PluginModule.h"
#include "host/Vst2Instance.h"
#include "model/ValueMappings.h"

namespace {

// A top-level window of the host's, the editor's parent (host::ParentWindow: an X11 window,
// or a Win32 popup), with its id as the gui extension takes it.
class ParentWindow {
 public:
#if defined(_WIN32)
  static constexpr const char* kApi = CLAP_WINDOW_API_WIN32;
#else
  static constexpr const char* kApi = CLAP_WINDOW_API_X11;
#endif
  // Room for the editor at 200 %.
  ParentWindow() {
    std::string error;
    window_ = host::ParentWindow::open(1200, 400, error);
  }
  bool ok() const { return window_ != nullptr; }
  clap_window_t window() const {
    clap_window_t w{kApi, {}};
#if defined(_WIN32)
    w.win32 = window_->handle();
#else
    w.x11 = static_cast<clap_xwnd>(reinterpret_cast<std::uintptr_t>(window_->handle()));
#endif
    return w;
  }
  unsigned children() { return static_cast<unsigned>(window_->children()); }
  void pump() { window_->pump(); }
  // A left click at (x, y) of the editor's window, as the window system delivers it.
  bool click(int x, int y) { return window_->clickChild(x, y); }
  bool controlClick(int x, int y) { return window_->controlClickChild(x, y); }

 private:
  std::unique_ptr<host::ParentWindow> window_;
};

class ClapEditorTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!parent.ok()) GTEST_SKIP() << "no display";
#if !defined(_WIN32)
    // A settings folder of the test's own, never made (the tests choose no scale on the
    // panel, so nothing is written): no user's choice of scale or look.
    const std::string settings = ::testing::TempDir() + "gatewright-clap-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
#endif
    std::string error;
    module = host::PluginModule::open(host::executableFolder() + "/Gatewright.clap", error);
    ASSERT_NE(module, nullptr) << error;
    host::InstanceSetup setup;
    setup.channels = GetParam() ? 2 : 1;
    instance = module->instantiate(setup, error);
    ASSERT_NE(instance, nullptr) << error;
    clap = dynamic_cast<host::ClapInstance*>(instance.get());
    gui = clap->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    ASSERT_NE(gui, nullptr);
  }

  ParentWindow parent;
  std::unique_ptr<host::PluginModule> module;
  std::unique_ptr<host::FormatInstance> instance;
  host::ClapInstance* clap = nullptr;
  const clap_plugin_gui_t* gui = nullptr;
};

TEST_P(ClapEditorTest, AnswersAsAnEmbeddedEditorOfTheVst2EditorsSize) {
  const clap_plugin_t* p = clap->plugin();
  EXPECT_TRUE(gui->is_api_supported(p, ParentWindow::kApi, false));
  EXPECT_FALSE(gui->is_api_supported(p, ParentWindow::kApi, true)) << "no floating window";
  EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_WAYLAND, false));
  const char* api = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui->get_preferred_api(p, &api, &floating));
  EXPECT_STREQ(api, ParentWindow::kApi);
  EXPECT_FALSE(floating);
  EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_WAYLAND, false));
  ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
  EXPECT_FALSE(gui->can_resize(p));
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  // The VST 2 edition's editor rectangle.
  std::string error;
  auto library = host::PluginLibrary::open(
      GetParam() ? host::stereoPluginPath() : host::defaultPluginPath(), error);
  ASSERT_NE(library, nullptr) << error;
  auto vst2 = host::Vst2Instance::create(*library, {}, error);
  ASSERT_NE(vst2, nullptr) << error;
  int vw = 0, vh = 0;
  ASSERT_TRUE(host::editorSize(vst2->plugin(), vw, vh));
  EXPECT_EQ(static_cast<int>(w), vw);
  EXPECT_EQ(static_cast<int>(h), vh);
  uint32_t aw = w + 37, ah = h - 11;
  EXPECT_TRUE(gui->adjust_size(p, &aw, &ah));
  EXPECT_EQ(aw, w);
  EXPECT_EQ(ah, h);
  EXPECT_FALSE(gui->set_size(p, w + 1, h));
  // The host's scale: the size follows it (no user's choice in the test's settings).
  EXPECT_FALSE(gui->set_scale(p, 0.0));
  EXPECT_FALSE(gui->set_scale(p, std::nan("")));
  ASSERT_TRUE(gui->set_scale(p, 2.0));
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(static_cast<int>(w), 2 * vw);
  EXPECT_EQ(static_cast<int>(h), 2 * vh);
  gui->destroy(p);
}

// The state with the editor's settings section after the bank: 'GwPf', length, text.
std::vector<std::uint8_t> stateWithSettings(std::vector<std::uint8_t> state,
                                            const std::string& text) {
  state.resize(gw::kBankChunkSize);
  const std::uint32_t words[] = {0x47775066, static_cast<std::uint32_t>(text.size())};
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) state.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  state.insert(state.end(), text.begin(), text.end());
  return state;
}

TEST_P(ClapEditorTest, ARestoredChoiceOfScaleSizesTheEditorMadeLaterOrMade) {
  const clap_plugin_t* p = clap->plugin();
  ASSERT_TRUE(clap->loadState(stateWithSettings(clap->saveState(), "scale=150\n")));
  ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
  ASSERT_TRUE(gui->set_scale(p, 2.0));
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(900u, 297u)) << "the state's choice wins";
  ASSERT_TRUE(clap->loadState(stateWithSettings(clap->saveState(), "scale=auto\n")));
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(1200u, 396u)) << "auto: the host's scale";
  gui->destroy(p);
}

TEST_P(ClapEditorTest, OpensClosesAndReopensWhileAudioRuns) {
  const clap_plugin_t* p = clap->plugin();
  instance->start(44100.0, 256);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> in(512, 0.25f), out(512);
    const float* ins[] = {in.data(), in.data() + 256};
    float* outs[] = {out.data(), out.data() + 256};
    vst::VstTimeInfo t{};
    t.sampleRate = 44100.0;
    t.tempo = 120.0;
    t.flags = vst::kVstTempoValid | vst::kVstTransportPlaying;
    int b = 0;
    while (running.load()) {
      const host::ParameterPoint point{17, 7, (b % 10) / 9.0};
      instance->process(ins, outs, 256, &t, &point, b % 4 == 0 ? 1 : 0);
      t.samplePos += 256;
      ++b;
    }
  });
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
    const clap_window_t window = parent.window();
    ASSERT_TRUE(gui->set_parent(p, &window));
    EXPECT_TRUE(gui->show(p));
    ASSERT_EQ(clap->timers().size(), 1u) << "idle through the host's timer";
    EXPECT_LE(clap->timers()[0].second, 50u);
#if !defined(_WIN32)
    ASSERT_EQ(clap->fileDescriptors().size(), 1u) << "the X connection, watched for reading";
    EXPECT_EQ(clap->fileDescriptorFlags(clap->fileDescriptors()[0]), CLAP_POSIX_FD_READ);
#endif
    for (int i = 0; i < 20; ++i) {
      parent.pump();
      clap->fireTimers();
      clap->dispatchReadyFileDescriptors(0);
      // The main thread reads values while the audio thread writes them.
      double value = 0.0;
      const auto* params = clap->extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
      EXPECT_TRUE(params->get_value(p, 7, &value));
      EXPECT_TRUE(params->get_value(p, 40, &value));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(parent.children(), 1u) << "the editor's window is a child of the host's";
    EXPECT_TRUE(gui->hide(p));
    gui->destroy(p);
    EXPECT_TRUE(clap->timers().empty()) << "the timer goes with the editor";
    EXPECT_TRUE(clap->fileDescriptors().empty()) << "and so does the watch of its connection";
  }
  running.store(false);
  audio.join();
  instance->stop();
}

// The editor's scale from its own size: the offered scale whose width it has.
int scaleOfWidth(std::uint32_t width) {
  for (int percent : kit::kOfferedScales)
    if (kit::Scale(percent).edge(gw::layout::kEditorWidth) == static_cast<int>(width))
      return percent;
  return 0;
}

// Where pattern button `pattern` lies in the window at the editor's scale: its middle.
std::pair<int, int> patternButtonMiddle(int pattern, int percent) {
  const kit::Rect r = kit::Scale(percent).rect(gw::layout::kPatternButtonRects[pattern]);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// How the editor's X events reach it: the host's timer alone, or the host's event loop
// calling on_fd alone (no timer fires).
enum class Delivery { timer, descriptor };

struct ClickCase {
  const char* name;
  int pattern;
  double hostScale;
  bool processing;  // the edits come with the next process, else through a flush request
  Delivery delivery;
  host::ClapInstance::FdSupport fdSupport;
};

class ClapEditorClickTest : public ClapEditorTest {
 protected:
  // One turn of the host's loop as the case drives it.
  void serve(Delivery delivery) {
    parent.pump();
    if (delivery == Delivery::timer) {
      clap->fireTimers();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      clap->dispatchReadyFileDescriptors(20);
    }
  }
  // Clicks pattern button `pattern` of the open editor, at the scale its size shows, and
  // serves the host's loop until the plug-in's Pattern reads that pattern (true) or long
  // enough to be sure it never will (false).
  bool clickPattern(int pattern, Delivery delivery) {
    std::uint32_t w = 0, h = 0;
    if (!gui->get_size(clap->plugin(), &w, &h) || scaleOfWidth(w) == 0) return false;
    const auto [x, y] = patternButtonMiddle(pattern, scaleOfWidth(w));
    if (!parent.click(x, y)) return false;
    const double wanted = gw::patternValue(pattern);
    for (int i = 0; i < 60 && clap->parameter(7) != wanted; ++i) serve(delivery);
    return clap->parameter(7) == wanted;
  }
  // The host's Pattern events of the edits waiting in the plug-in, as the case takes them.
  std::vector<host::ClapOutputEvent> takeEdits(bool processing) {
    if (processing) {
      std::vector<float> in(2 * 64, 0.25f), out(2 * 64);
      const float* ins[] = {in.data(), in.data() + 64};
      float* outs[] = {out.data(), out.data() + 64};
      instance->process(ins, outs, 64, nullptr, nullptr, 0);
    } else {
      clap->flush();
    }
    return clap->takeOutputEvents();
  }
};

TEST_P(ClapEditorClickTest, APatternButtonClickedReachesTheHostAsAPatternGesture) {
  const clap_plugin_t* p = clap->plugin();
  const ClickCase cases[] = {
      {"timer, flush, 100 %", 3, 1.0, false, Delivery::timer,
       host::ClapInstance::FdSupport::offered},
      {"timer, processing, 150 %", 7, 1.5, true, Delivery::timer,
       host::ClapInstance::FdSupport::offered},
      {"on_fd alone, flush, 200 %", 9, 2.0, false, Delivery::descriptor,
       host::ClapInstance::FdSupport::offered},
      {"on_fd alone, processing, 125 %", 1, 1.25, true, Delivery::descriptor,
       host::ClapInstance::FdSupport::offered},
      {"register_fd refused: timer, 175 %", 5, 1.75, false, Delivery::timer,
       host::ClapInstance::FdSupport::refusing},
      {"no fd support: timer, processing", 8, 1.0, true, Delivery::timer,
       host::ClapInstance::FdSupport::absent},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
#if defined(_WIN32)
    if (c.delivery == Delivery::descriptor) continue;  // no descriptors: Linux only
#endif
    clap->setFdSupport(c.fdSupport);
    if (c.processing) instance->start(44100.0, 64);
    ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
    ASSERT_TRUE(gui->set_scale(p, c.hostScale));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    const int percent = scaleOfWidth(w);
    ASSERT_NE(percent, 0) << w << " is the width of no scale";
    const clap_window_t window = parent.window();
    ASSERT_TRUE(gui->set_parent(p, &window));
    ASSERT_TRUE(gui->show(p));
#if !defined(_WIN32)
    const bool watched = c.fdSupport == host::ClapInstance::FdSupport::offered;
    ASSERT_EQ(clap->fileDescriptors().size(), watched ? 1u : 0u);
#endif
    ASSERT_EQ(clap->timers().size(), 1u) << "the idle keeps the host's timer";
    // The window is up and its first events are handled.
    for (int i = 0; i < 5; ++i) serve(c.delivery);
    for (const host::ClapOutputEvent& e : takeEdits(c.processing))
      EXPECT_NE(e.param, 7u) << "opening the editor chose no pattern";
    const double wanted = gw::patternValue(c.pattern);
    ASSERT_NE(clap->parameter(7), wanted) << "the case clicks a pattern that is not current";

    const auto [x, y] = patternButtonMiddle(c.pattern, percent);
    ASSERT_TRUE(parent.click(x, y));
    for (int i = 0; i < 100 && clap->parameter(7) != wanted; ++i) serve(c.delivery);
    ASSERT_EQ(clap->parameter(7), wanted) << "the click did not select pattern " << c.pattern;
    EXPECT_EQ(clap->flushRequested(), !c.processing);
    const std::vector<host::ClapOutputEvent> events = takeEdits(c.processing);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(events[1].value, wanted);
    EXPECT_EQ(events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const host::ClapOutputEvent& e : events) EXPECT_EQ(e.param, 7u);

    gui->destroy(p);
    EXPECT_TRUE(clap->fileDescriptors().empty());
    if (c.processing) instance->stop();
  }
}

// A click on a step's bar sets the step where the bar was hit (its travel is its own height,
// the minimum at the bottom) and reaches the host as begin, the step's value, end.
TEST_P(ClapEditorClickTest, AStepBarClickedReachesTheHostAsAGestureOfItsStep) {
  const clap_plugin_t* p = clap->plugin();
  const struct {
    int step;     // 0..47: row x 16 + column
    int quarter;  // where on the bar, in quarters of its height from the top
    double hostScale;
    bool processing;
    Delivery delivery;
  } cases[] = {
      {0, 1, 1.0, false, Delivery::timer},
      {17, 2, 1.5, true, Delivery::timer},
      {47, 3, 2.0, false, Delivery::descriptor},
      {30, 1, 1.25, true, Delivery::descriptor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
#if defined(_WIN32)
    if (c.delivery == Delivery::descriptor) continue;
#endif
    if (c.processing) instance->start(44100.0, 64);
    ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
    ASSERT_TRUE(gui->set_scale(p, c.hostScale));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    ASSERT_NE(scaleOfWidth(w), 0);
    const clap_window_t window = parent.window();
    ASSERT_TRUE(gui->set_parent(p, &window));
    for (int i = 0; i < 5; ++i) serve(c.delivery);
    takeEdits(c.processing);

    const kit::Rect r = kit::Scale(scaleOfWidth(w)).rect(gw::layout::stepSliderRect(c.step));
    const int travel = r.bottom - r.top;
    const int y = r.top + travel * c.quarter / 4;
    const double wanted = 1.0f - static_cast<float>(y - r.top) / static_cast<float>(travel);
    const auto id = static_cast<clap_id>(gw::kFirstEditViewStep + c.step);
    ASSERT_NE(clap->parameter(static_cast<std::int32_t>(id)), wanted) << "the click changes it";
    ASSERT_TRUE(parent.click((r.left + r.right) / 2, y));
    for (int i = 0; i < 60 && clap->parameter(static_cast<std::int32_t>(id)) != wanted; ++i)
      serve(c.delivery);
    EXPECT_FLOAT_EQ(static_cast<float>(clap->parameter(static_cast<std::int32_t>(id))),
                    static_cast<float>(wanted));
    const std::vector<host::ClapOutputEvent> events = takeEdits(c.processing);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_FLOAT_EQ(static_cast<float>(events[1].value), static_cast<float>(wanted));
    EXPECT_EQ(events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const host::ClapOutputEvent& e : events) EXPECT_EQ(e.param, id);
    gui->destroy(p);
    if (c.processing) instance->stop();
  }
}

// A Control-click on a knob sets its parameter to the middle at once: an edit without a
// drag, told to the host as a gesture of its own (begin, value, end).
TEST_P(ClapEditorClickTest, AControlClickOnAKnobIsAGestureOfItsOwn) {
  const clap_plugin_t* p = clap->plugin();
  for (bool processing : {false, true}) {
    SCOPED_TRACE(processing ? "processing" : "flush");
    const int knob = processing ? 3 : 1;  // the knob's tag is its parameter
    if (processing) instance->start(44100.0, 64);
    ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
    ASSERT_TRUE(gui->set_scale(p, 1.5));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    ASSERT_NE(scaleOfWidth(w), 0);
    const clap_window_t window = parent.window();
    ASSERT_TRUE(gui->set_parent(p, &window));
    instance->setParameter(knob, 0.875);
    for (int i = 0; i < 5; ++i) serve(Delivery::timer);
    takeEdits(processing);

    const kit::Rect r = kit::Scale(scaleOfWidth(w)).rect(gw::layout::kKnobRects[knob]);
    ASSERT_TRUE(parent.controlClick((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    for (int i = 0; i < 60 && clap->parameter(knob) != 0.5; ++i) serve(Delivery::timer);
    ASSERT_EQ(clap->parameter(knob), 0.5);
    const std::vector<host::ClapOutputEvent> events = takeEdits(processing);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(events[1].value, 0.5);
    EXPECT_EQ(events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const host::ClapOutputEvent& e : events) EXPECT_EQ(e.param, static_cast<clap_id>(knob));
    gui->destroy(p);
    if (processing) instance->stop();
  }
}

#if !defined(_WIN32)
// The host watches the connection of whichever window is open: a second set_parent makes
// the window again (and its connection), a new scale resizes it, and the one descriptor
// registered is always the live one, whose click on_fd alone carries.
TEST_P(ClapEditorClickTest, TheWatchFollowsTheWindowThroughReparentingAndRescaling) {
  const clap_plugin_t* p = clap->plugin();
  ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
  ASSERT_TRUE(gui->set_scale(p, 1.0));
  const clap_window_t window = parent.window();
  ASSERT_TRUE(gui->set_parent(p, &window));
  ASSERT_TRUE(gui->set_parent(p, &window)) << "a second parent: the window is made again";
  EXPECT_EQ(clap->fileDescriptors().size(), 1u);
  EXPECT_EQ(parent.children(), 1u);
  ASSERT_TRUE(clickPattern(4, Delivery::descriptor));

  ASSERT_TRUE(gui->set_scale(p, 2.0));  // carried out at the next idle
  clap->fireTimers();
  std::uint32_t w = 0, h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  ASSERT_EQ(scaleOfWidth(w), 200);
  ASSERT_EQ(clap->fileDescriptors().size(), 1u);
  EXPECT_EQ(parent.children(), 1u);
  ASSERT_TRUE(clickPattern(6, Delivery::descriptor)) << "the rebuilt window's connection";
  gui->destroy(p);
  EXPECT_TRUE(clap->fileDescriptors().empty());
}

// A host's on_fd for a descriptor the plug-in does not watch changes nothing; an error on
// the watched one ends the watch, and the timer's idle goes on handling the window's events.
TEST_P(ClapEditorClickTest, OnFdOfAnotherDescriptorIsIgnoredAndAnErrorEndsTheWatch) {
  const clap_plugin_t* p = clap->plugin();
  clap->callOnFd(0, CLAP_POSIX_FD_READ);  // no editor yet
  ASSERT_TRUE(gui->create(p, ParentWindow::kApi, false));
  const clap_window_t window = parent.window();
  ASSERT_TRUE(gui->set_parent(p, &window));
  ASSERT_EQ(clap->fileDescriptors().size(), 1u);
  const int watched = clap->fileDescriptors()[0];
  for (int other : {-1, watched + 1, watched + 100})
    clap->callOnFd(other, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR);
  ASSERT_EQ(clap->fileDescriptors(), std::vector<int>{watched}) << "still watched";
  ASSERT_TRUE(clickPattern(2, Delivery::descriptor));

  clap->callOnFd(watched, CLAP_POSIX_FD_ERROR);
  EXPECT_TRUE(clap->fileDescriptors().empty()) << "an error ends the watch";
  clap->callOnFd(watched, CLAP_POSIX_FD_READ);  // late: ignored
  EXPECT_FALSE(clickPattern(5, Delivery::descriptor)) << "nothing watched any more";
  EXPECT_TRUE(clickPattern(5, Delivery::timer)) << "the idle still handles the events";
  gui->destroy(p);
  clap->callOnFd(watched, CLAP_POSIX_FD_READ);  // after destroy: ignored
  EXPECT_TRUE(clap->timers().empty());
}
#endif

INSTANTIATE_TEST_SUITE_P(Editions, ClapEditorClickTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "stereo" : "mono");
                         });

INSTANTIATE_TEST_SUITE_P(Editions, ClapEditorTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "stereo" : "mono");
                         });

}  // namespace
