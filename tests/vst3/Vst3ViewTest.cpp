// The editor in a VST 3 view, in a real window (X11, or Win32 under Wine), while an audio
// thread processes: attached, removed and attached again, released while attached, served
// by the host's run loop on Linux and the thread's timer on Windows; a click on a pattern
// button (where the layout puts it at the view's scale) reaches the host as an edit of
// Pattern, and through the host the processor; on Linux the run loop's descriptor handler
// alone carries clicks. Needs a display; skips without one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>

#include "controls/Scale.h"
#include "editor/EditorLayout.h"
#include "host/ParentWindow.h"
#include "model/ValueMappings.h"
#include "tests/vst3/Vst3Rig.h"

namespace vst3test {
namespace {

#if defined(_WIN32)
constexpr const char* kOwnType = vst3::kPlatformTypeHWND;
constexpr const char* kOtherType = vst3::kPlatformTypeX11EmbedWindowID;
#else
constexpr const char* kOwnType = vst3::kPlatformTypeX11EmbedWindowID;
constexpr const char* kOtherType = vst3::kPlatformTypeHWND;
#endif

// Blocks processed on a thread of their own until the end of the test's scope.
class AudioThread {
 public:
  explicit AudioThread(host::Vst3Instance& instance) : instance_(instance) {
    thread_ = std::thread([this] {
      std::vector<float> in(256, 0.25f), out(256), in2(256, -0.25f), out2(256);
      const float* ins[2] = {in.data(), in2.data()};
      float* outs[2] = {out.data(), out2.data()};
      vst::VstTimeInfo time{};
      time.sampleRate = 44100.0;
      time.tempo = 120.0;
      time.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
      while (!stop_.load()) {
        instance_.process(ins, outs, 256, &time, nullptr, 0);
        time.samplePos += 256;
        ++blocks_;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~AudioThread() {
    stop_.store(true);
    thread_.join();
  }
  long blocks() const { return blocks_.load(); }

 private:
  host::Vst3Instance& instance_;
  std::atomic<bool> stop_{false};
  std::atomic<long> blocks_{0};
  std::thread thread_;
};

bool hasDisplay() {
#if defined(_WIN32)
  return true;  // Wine's windows need the test command's display; without one they fail
#else
  return std::getenv("DISPLAY") != nullptr;
#endif
}

// The host's UI thread for `milliseconds`: window events, the run loop, the instance's idle.
void serveFor(host::ParentWindow& window, host::RunLoop& loop, host::Vst3Instance& instance,
              int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    window.pump();
    loop.serve(10);
    instance.idle();
  }
}

// The handler's edit calls about parameter `id`, in order.
std::vector<host::HandlerCall> editsOf(host::Vst3Instance& instance, vst3::ParamID id) {
  std::vector<host::HandlerCall> edits;
  for (const host::HandlerCall& call : instance.handler().calls())
    if (call.id == id &&
        (call.kind == host::HandlerCall::beginEdit || call.kind == host::HandlerCall::performEdit ||
         call.kind == host::HandlerCall::endEdit))
      edits.push_back(call);
  return edits;
}
std::vector<host::HandlerCall> patternEdits(host::Vst3Instance& instance) {
  return editsOf(instance, 7);
}

// One edit from the panel: begin, the value, end, on the UI thread.
void expectGesture(const std::vector<host::HandlerCall>& edits, double value) {
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, host::HandlerCall::beginEdit);
  EXPECT_EQ(edits[1].kind, host::HandlerCall::performEdit);
  EXPECT_FLOAT_EQ(static_cast<float>(edits[1].value), static_cast<float>(value));
  EXPECT_EQ(edits[2].kind, host::HandlerCall::endEdit);
  for (const host::HandlerCall& call : edits) EXPECT_TRUE(call.onCreatingThread);
}

// A pattern chosen on the panel: Pattern's value for it.
void expectPatternGesture(const std::vector<host::HandlerCall>& edits, int pattern) {
  expectGesture(edits, gw::patternValue(pattern));
}

// The view's scale from its size: the offered scale whose width it has (0: none).
int percentOfView(vst3::IPlugView& view) {
  vst3::ViewRect size{};
  if (view.getSize(&size) == vst3::kResultOk)
    for (int percent : kit::kOfferedScales)
      if (kit::Scale(percent).edge(gw::layout::kEditorWidth) == size.right - size.left)
        return percent;
  return 0;
}

// Clicks pattern button `pattern` in the middle, where the layout puts it at the scale the
// view's size shows.
bool clickPattern(host::ParentWindow& window, vst3::IPlugView& view, int pattern) {
  const int percent = percentOfView(view);
  if (percent == 0) return false;
  const kit::Rect r = kit::Scale(percent).rect(gw::layout::kPatternButtonRects[pattern]);
  return window.clickChild((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(Vst3View, AttachesRemovesAndReattachesWhileAudioRuns) {
  if (!hasDisplay()) GTEST_SKIP() << "no display";
  for (Edition edition : kEditions) {
    host::Vst3Options options;
    options.controllerFollowsBlocks = false;  // the controller lives on this thread
    auto instance = makeVst3(edition, options);
    instance->start(44100.0, 256);
    AudioThread audio(*instance);

    vst3::IPlugView* view = instance->controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(instance->controller()->createView("other"), nullptr);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultOk);
    EXPECT_EQ(size.right - size.left, 600);
    EXPECT_EQ(size.bottom - size.top, 198);
    EXPECT_EQ(view->isPlatformTypeSupported(kOwnType), vst3::kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kOtherType), vst3::kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), vst3::kResultFalse);

    std::string error;
    auto window = host::ParentWindow::open(600, 198, error);
    ASSERT_NE(window, nullptr) << error;
    host::Ref<host::RunLoop> loop(new host::RunLoop());
#if defined(_WIN32)
    host::Ref<host::PlugFrame> frame(new host::PlugFrame(nullptr));
#else
    host::Ref<host::PlugFrame> frame(new host::PlugFrame(loop.get()));
#endif
    ASSERT_EQ(view->setFrame(frame.get()), vst3::kResultOk);
    EXPECT_EQ(view->attached(window->handle(), kOtherType), vst3::kResultFalse);
    EXPECT_EQ(window->children(), 0);

    for (int round = 0; round < 3; ++round) {
      ASSERT_EQ(view->attached(window->handle(), kOwnType), vst3::kResultOk) << round;
      serveFor(*window, *loop.get(), *instance, 150);
      EXPECT_GE(window->children(), 1) << round;
#if !defined(_WIN32)
      EXPECT_EQ(loop->timers(), 1u) << round;
      EXPECT_GT(loop->timerCalls(), 0) << round;
#endif
      if (round == 0) {
        EXPECT_TRUE(patternEdits(*instance).empty()) << "opening the view chose no pattern";
        ASSERT_TRUE(clickPattern(*window, *view, 3));
        std::vector<host::HandlerCall> edits;
        for (int wait = 0; wait < 100 && edits.size() < 3; ++wait) {
          serveFor(*window, *loop.get(), *instance, 20);
          edits = patternEdits(*instance);
        }
        expectPatternGesture(edits, 3);
        // Through the host the processor takes it: its state holds pattern 3.
        serveFor(*window, *loop.get(), *instance, 100);
        auto other = makeVst3(edition);
        ASSERT_TRUE(other->loadState(instance->saveState()));
        EXPECT_EQ(other->parameter(7), gw::patternValue(3));
      }
      ASSERT_EQ(view->removed(), vst3::kResultOk) << round;
      serveFor(*window, *loop.get(), *instance, 30);
      EXPECT_EQ(window->children(), 0) << round;
      EXPECT_EQ(loop->timers(), 0u) << round;
    }
    // Released while attached: the view takes itself out of the window and the run loop.
    ASSERT_EQ(view->attached(window->handle(), kOwnType), vst3::kResultOk);
    serveFor(*window, *loop.get(), *instance, 50);
    view->release();
    serveFor(*window, *loop.get(), *instance, 30);
    EXPECT_EQ(window->children(), 0);
    EXPECT_EQ(loop->timers(), 0u);
    EXPECT_GT(audio.blocks(), 10);
  }
}

// Other edits on the panel reach the host the same way: a click on a step's bar sets the
// step where the bar was hit (its travel is its own height, the minimum at the bottom), a
// Control-click on a knob sets it to the middle; each is begin, its value, end.
TEST(Vst3View, AStepBarClickAndAKnobsControlClickAreEditsOfTheirParameters) {
  if (!hasDisplay()) GTEST_SKIP() << "no display";
#if defined(_WIN32)
  _putenv_s("APPDATA", (::testing::TempDir() + "vst3-view-settings").c_str());
#else
  setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "vst3-view-settings").c_str(), 1);
#endif
  host::Vst3Options options;
  options.controllerFollowsBlocks = false;
  auto instance = makeVst3(Edition::stereo, options);
  vst3::IPlugView* view = instance->controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  void* support = nullptr;
  ASSERT_EQ(view->queryInterface(vst3::IPlugViewContentScaleSupport::iid.bytes, &support),
            vst3::kResultOk);
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(support);
  ASSERT_EQ(scaling->setContentScaleFactor(1.5f), vst3::kResultTrue);
  const int percent = percentOfView(*view);
  ASSERT_EQ(percent, 150);
  std::string error;
  auto window = host::ParentWindow::open(1200, 396, error);
  ASSERT_NE(window, nullptr) << error;
  host::Ref<host::RunLoop> loop(new host::RunLoop());
#if defined(_WIN32)
  host::Ref<host::PlugFrame> frame(new host::PlugFrame(nullptr));
#else
  host::Ref<host::PlugFrame> frame(new host::PlugFrame(loop.get()));
#endif
  ASSERT_EQ(view->setFrame(frame.get()), vst3::kResultOk);
  ASSERT_EQ(view->attached(window->handle(), kOwnType), vst3::kResultOk);
  const kit::Scale scale(percent);
  const auto waitFor = [&](vst3::ParamID id) {
    std::vector<host::HandlerCall> edits;
    for (int wait = 0; wait < 100 && edits.size() < 3; ++wait) {
      serveFor(*window, *loop.get(), *instance, 20);
      edits = editsOf(*instance, id);
    }
    return edits;
  };
  for (int step : {5, 20, 40}) {
    SCOPED_TRACE(step);
    const kit::Rect r = scale.rect(gw::layout::stepSliderRect(step));
    const int travel = r.bottom - r.top;
    const int y = r.top + travel * (1 + step % 3) / 4;
    const double wanted = 1.0f - static_cast<float>(y - r.top) / static_cast<float>(travel);
    const auto id = static_cast<vst3::ParamID>(gw::kFirstEditViewStep + step);
    ASSERT_NE(instance->controller()->getParamNormalized(id), wanted) << "the click changes it";
    instance->handler().clearCalls();
    ASSERT_TRUE(window->clickChild((r.left + r.right) / 2, y));
    expectGesture(waitFor(id), wanted);
  }
  for (int knob : {0, 5}) {  // the knob's tag is its parameter
    SCOPED_TRACE(knob);
    ASSERT_EQ(instance->controller()->setParamNormalized(knob, 0.125), vst3::kResultOk);
    serveFor(*window, *loop.get(), *instance, 50);
    instance->handler().clearCalls();
    const kit::Rect r = scale.rect(gw::layout::kKnobRects[knob]);
    ASSERT_TRUE(window->controlClickChild((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    expectGesture(waitFor(static_cast<vst3::ParamID>(knob)), 0.5);
  }
  scaling->release();
  view->removed();
  view->release();
}

#if !defined(_WIN32)
// The run loop watches the window's X connection: a click is handled while no timer fires
// (the descriptor's handler alone), also after a new scale has resized the window; removing
// the view ends the watch.
TEST(Vst3View, TheRunLoopsDescriptorHandlerCarriesClicksWithoutTimers) {
  if (!hasDisplay()) GTEST_SKIP() << "no display";
  // No user's choice of scale (an empty settings folder): the host's scale counts.
  setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "vst3-view-settings").c_str(), 1);
  host::Vst3Options options;
  options.controllerFollowsBlocks = false;
  auto instance = makeVst3(Edition::mono, options);
  vst3::IPlugView* view = instance->controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  std::string error;
  auto window = host::ParentWindow::open(1200, 396, error);
  ASSERT_NE(window, nullptr) << error;
  host::Ref<host::RunLoop> loop(new host::RunLoop());
  host::Ref<host::PlugFrame> frame(new host::PlugFrame(loop.get()));
  ASSERT_EQ(view->setFrame(frame.get()), vst3::kResultOk);
  ASSERT_EQ(view->attached(window->handle(), kOwnType), vst3::kResultOk);
  EXPECT_EQ(loop->handlers(), 1u) << "the window's connection";
  EXPECT_EQ(loop->timers(), 1u) << "the idle keeps its timer";
  loop->pauseTimers(true);

  void* support = nullptr;
  ASSERT_EQ(view->queryInterface(vst3::IPlugViewContentScaleSupport::iid.bytes, &support),
            vst3::kResultOk);
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(support);
  const struct {
    int pattern;
    float scale;  // set before the click; the window takes it at the next idle
  } clicks[] = {{6, 1.0f}, {2, 2.0f}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.pattern);
    ASSERT_EQ(scaling->setContentScaleFactor(c.scale), vst3::kResultTrue);
    loop->pauseTimers(false);
    loop->serve(40);  // one idle: the window is rebuilt where the scale is new
    loop->pauseTimers(true);
    EXPECT_EQ(loop->handlers(), 1u);
    EXPECT_TRUE(patternEdits(*instance).empty()) << "a rebuilt window chose no pattern";
    instance->handler().clearCalls();
    const int eventCalls = loop->eventCalls();
    const int timerCalls = loop->timerCalls();
    ASSERT_TRUE(clickPattern(*window, *view, c.pattern));
    std::vector<host::HandlerCall> edits;
    for (int wait = 0; wait < 50 && edits.size() < 3; ++wait) {
      window->pump();
      loop->serve(20);
      edits = patternEdits(*instance);
    }
    expectPatternGesture(edits, c.pattern);
    EXPECT_GT(loop->eventCalls(), eventCalls);
    EXPECT_EQ(loop->timerCalls(), timerCalls) << "no timer fired for the click";
    instance->handler().clearCalls();
  }
  scaling->release();
  ASSERT_EQ(view->removed(), vst3::kResultOk);
  EXPECT_EQ(loop->handlers(), 0u);
  EXPECT_EQ(loop->timers(), 0u);
  view->release();
}
#endif

// The host's content scale: a good factor sizes the view at the nearest offered scale, before
// and while it is attached (then the view asks its frame for the new size once the window
// has it); nonsense is refused. The user's settings come from an empty folder of the test's.
TEST(Vst3View, ContentScaleSizesTheViewAndAsksTheFrame) {
  if (!hasDisplay()) GTEST_SKIP() << "no display";
  const std::string settings = ::testing::TempDir() + "vst3-view-settings";
#if defined(_WIN32)
  _putenv_s("APPDATA", settings.c_str());
#else
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
#endif
  host::Vst3Options options;
  options.controllerFollowsBlocks = false;
  auto instance = makeVst3(Edition::stereo, options);
  vst3::IPlugView* view = instance->controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  void* support = nullptr;
  ASSERT_EQ(view->queryInterface(vst3::IPlugViewContentScaleSupport::iid.bytes, &support),
            vst3::kResultOk);
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(support);
  for (float nonsense : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()})
    EXPECT_EQ(scaling->setContentScaleFactor(nonsense), vst3::kResultFalse) << nonsense;
  ASSERT_EQ(scaling->setContentScaleFactor(2.0f), vst3::kResultTrue);
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), vst3::kResultOk);
  EXPECT_EQ(size.right - size.left, 1200);
  EXPECT_EQ(size.bottom - size.top, 396);

  std::string error;
  auto window = host::ParentWindow::open(1200, 396, error);
  ASSERT_NE(window, nullptr) << error;
  host::Ref<host::RunLoop> loop(new host::RunLoop());
#if defined(_WIN32)
  host::Ref<host::PlugFrame> frame(new host::PlugFrame(nullptr));
#else
  host::Ref<host::PlugFrame> frame(new host::PlugFrame(loop.get()));
#endif
  ASSERT_EQ(view->setFrame(frame.get()), vst3::kResultOk);
  ASSERT_EQ(view->attached(window->handle(), kOwnType), vst3::kResultOk);
  serveFor(*window, *loop.get(), *instance, 100);
  EXPECT_TRUE(frame->resizes().empty());
  ASSERT_EQ(scaling->setContentScaleFactor(1.5f), vst3::kResultTrue);
  for (int wait = 0; wait < 50 && frame->resizes().empty(); ++wait)
    serveFor(*window, *loop.get(), *instance, 20);
  ASSERT_EQ(frame->resizes().size(), 1u);
  EXPECT_EQ(frame->resizes()[0].right - frame->resizes()[0].left, 900);
  EXPECT_EQ(frame->resizes()[0].bottom - frame->resizes()[0].top, 297);
  ASSERT_EQ(view->getSize(&size), vst3::kResultOk);
  EXPECT_EQ(size.right - size.left, 900);
  scaling->release();
  view->removed();
  view->release();
}

}  // namespace
}  // namespace vst3test
