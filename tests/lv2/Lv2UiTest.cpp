// The LV2 editor in a real X11 window, as a host embeds it (ui:parent, ui:idleInterface,
// ui:resize, instance access): clicks arrive through the X server, edits of ported values go
// to the host's ports, host port changes show, pattern commands work on the instance, and
// opening and closing while the audio runs is safe. Needs an X server (Xvfb) in DISPLAY.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "lv2/Ports.h"
#include "tests/lv2/support/Lv2Rig.h"

// Last: Xlib's macros (None, Bool) would break GoogleTest's templates and the atom forge.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct PortWrite {
  std::uint32_t port;
  float value;
};

// The host side of one UI instance: a top-level window as its parent, the features, and
// the port writes it receives (applied to the instance's ports, as a host does).
class UiHost {
 public:
  // `applyWrites`: the UI's port writes go to the instance's ports at once, as a host hands
  // them on between runs (only where no audio thread runs meanwhile).
  // `scaleFactor` above 0: the host's ui:scaleFactor among the options it gives.
  explicit UiHost(host::Lv2Instance& lv2, bool instanceAccess = true, bool applyWrites = true,
                  float scaleFactor = 0.0f)
      : lv2_(lv2), applyWrites_(applyWrites), scaleFactor_(scaleFactor) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
      problem_ = "no display";
      return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 198, 0, 0, 0);
    // The host hears of every window made and destroyed inside its own.
    XSelectInput(display_, window_, SubstructureNotifyMask);
    XMapWindow(display_, window_);
    XSync(display_, False);
    LilvUIs* uis = lilv_plugin_get_uis(lv2.lilvPlugin());
    LILV_FOREACH(uis, i, uis) {
      const LilvUI* ui = lilv_uis_get(uis, i);
      char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
      library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
      if (!library_) problem_ = dlerror();
      lilv_free(path);
      break;
    }
    lilv_uis_free(uis);
    if (!library_) return;
    auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(std::uint32_t)>(
        dlsym(library_, "lv2ui_descriptor"));
    descriptor_ = entry ? entry(0) : nullptr;
    if (!descriptor_) return;
    // A host gives its window the size the editor asks for.
    resize_ = {this, [](LV2UI_Feature_Handle h, int w, int hgt) {
                 auto* self = static_cast<UiHost*>(h);
                 self->resized_ = {w, hgt};
                 if (w <= 0 || hgt <= 0) return 1;
                 XResizeWindow(self->display_, self->window_, static_cast<unsigned>(w),
                               static_cast<unsigned>(hgt));
                 XSync(self->display_, False);
                 return 0;
               }};
    parentFeature_ = {LV2_UI__parent, reinterpret_cast<void*>(window_)};
    instanceFeature_ = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(lv2.lilvInstance())};
    idleFeature_ = {LV2_UI__idleInterface, nullptr};
    resizeFeature_ = {LV2_UI__resize, &resize_};
    features_ = {&parentFeature_, &idleFeature_, &resizeFeature_};
    if (instanceAccess) features_.push_back(&instanceFeature_);
    if (scaleFactor_ > 0.0f) {
      LV2_URID_Map* map = lv2.uridMap();
      options_[0] = {LV2_OPTIONS_INSTANCE,
                     0,
                     map->map(map->handle, LV2_UI__scaleFactor),
                     sizeof(float),
                     map->map(map->handle, LV2_ATOM__Float),
                     &scaleFactor_};
      options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
      mapFeature_ = {LV2_URID__map, map};
      optionsFeature_ = {LV2_OPTIONS__options, options_};
      features_.push_back(&mapFeature_);
      features_.push_back(&optionsFeature_);
    }
    features_.push_back(nullptr);
  }
  ~UiHost() {
    close();
    if (library_) dlclose(library_);
    if (display_) {
      XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
    }
  }

  bool loaded() const { return descriptor_ != nullptr; }
  const std::string& problem() const { return problem_; }
  bool open() {
    handle_ = descriptor_->instantiate(descriptor_, lv2_.uri().c_str(), "", &UiHost::write, this,
                                       &widget_, features_.data());
    if (!handle_) return false;
    idle_ = static_cast<const LV2UI_Idle_Interface*>(
        descriptor_->extension_data(LV2_UI__idleInterface));
    return idle_ != nullptr;
  }
  void close() {
    if (handle_) descriptor_->cleanup(handle_);
    handle_ = nullptr;
  }
  // The host's idle, about every 20 ms, until `done` or two seconds have passed.
  template <typename Done>
  bool idleUntil(Done done) {
    for (int round = 0; round < 100; ++round) {
      idle_->idle(handle_);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void idle() { idle_->idle(handle_); }
  std::vector<std::uint32_t> capture() {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(display_, window_, 0, 0, 600, 198, AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < 198; ++y)
      for (int x = 0; x < 600; ++x)
        pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff);
    XDestroyImage(image);
    return pixels;
  }
  void click(int x, int y) {
    const std::string command =
        "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  LV2UI_Widget widget() const { return widget_; }
  // The size of the widget the host was given, as the X server has it; {0, 0} when that
  // window is gone.
  std::pair<int, int> widgetSize() {
    XWindowAttributes attributes{};
    return withErrorsTrapped(
               [&] { return XGetWindowAttributes(display_, widgetWindow(), &attributes) != 0; })
               ? std::make_pair(attributes.width, attributes.height)
               : std::make_pair(0, 0);
  }
  // The colours the widget shows in its rectangle of `width` x `height` from (x, y); none
  // when the window is gone.
  std::vector<std::uint32_t> widgetColours(int x, int y, int width, int height) {
    std::vector<std::uint32_t> colours;
    XImage* image = nullptr;
    withErrorsTrapped([&] {
      image = XGetImage(display_, widgetWindow(), x, y, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), AllPlanes, ZPixmap);
      return image != nullptr;
    });
    if (!image) return colours;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        colours.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xffffff);
    XDestroyImage(image);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
  }
  // How many windows inside the host's window were destroyed so far. (A window made anew
  // may well get the old one's id again, so the id alone cannot tell.)
  int childrenDestroyed() {
    XSync(display_, False);
    XEvent event;
    while (XCheckWindowEvent(display_, window_, SubstructureNotifyMask, &event))
      if (event.type == DestroyNotify) ++childrenDestroyed_;
    return childrenDestroyed_;
  }
  // The windows inside the host's window.
  unsigned int children() {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window_, &root, &parent, &list, &count)) return 0;
    if (list) XFree(list);
    return count;
  }
  std::pair<int, int> resized() const { return resized_; }
  const std::vector<PortWrite>& writes() const { return writes_; }

 private:
  Window widgetWindow() const {
    return static_cast<Window>(reinterpret_cast<std::uintptr_t>(widget_));
  }
  // Runs `request` with X errors (a window that is gone) caught instead of ending the
  // program; false when it failed or raised one.
  template <typename Request>
  bool withErrorsTrapped(Request request) {
    XSync(display_, False);
    trappedError() = false;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
      trappedError() = true;
      return 0;
    });
    const bool done = request();
    XSync(display_, False);
    XSetErrorHandler(previous);
    return done && !trappedError();
  }
  static bool& trappedError() {
    static bool error = false;
    return error;
  }

  static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                    std::uint32_t protocol, const void* buffer) {
    auto* self = static_cast<UiHost*>(controller);
    if (protocol != 0 || size != sizeof(float)) return;
    const float value = *static_cast<const float*>(buffer);
    self->writes_.push_back({port, value});
    if (self->applyWrites_ && port < static_cast<std::uint32_t>(gw::lv2::kControlPortCount))
      self->lv2_.controlPort(static_cast<int>(port)) = value;
  }

  host::Lv2Instance& lv2_;
  bool applyWrites_;
  Display* display_ = nullptr;
  Window window_ = 0;
  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
  LV2UI_Handle handle_ = nullptr;
  LV2UI_Widget widget_ = nullptr;
  const LV2UI_Idle_Interface* idle_ = nullptr;
  LV2UI_Resize resize_{};
  LV2_Feature parentFeature_{}, instanceFeature_{}, idleFeature_{}, resizeFeature_{};
  float scaleFactor_;
  LV2_Options_Option options_[2]{};
  LV2_Feature mapFeature_{}, optionsFeature_{};
  std::vector<const LV2_Feature*> features_;
  std::pair<int, int> resized_{0, 0};
  int childrenDestroyed_ = 0;
  std::vector<PortWrite> writes_;
  std::string problem_;
};

void runSilence(host::Lv2Instance& lv2) {
  std::vector<float> in(64), out0(64), out1(64);
  const float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  lv2.process(inputs, outputs, 64, nullptr, nullptr, 0);
}

class Lv2UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: the UI tests need an X server";
    lv2 = lv2test::makeLv2(1);
    ASSERT_TRUE(lv2);
    lv2->start(44100.0, 512);
    runSilence(*lv2);
  }
  std::unique_ptr<host::Lv2Instance> lv2;
};

TEST_F(Lv2UiTest, OpensInTheHostsWindowAtTheEditorsSize) {
  UiHost ui(*lv2);
  ASSERT_TRUE(ui.loaded());
  ASSERT_TRUE(ui.open());
  EXPECT_NE(ui.widget(), nullptr) << "the editor's own window is the widget";
  EXPECT_EQ(ui.resized(), std::make_pair(600, 198));
  // The editor draws: the window does not stay one colour.
  std::vector<std::uint32_t> shown;
  ASSERT_TRUE(ui.idleUntil([&] {
    shown = ui.capture();
    return !shown.empty() &&
           std::any_of(shown.begin(), shown.end(), [&](std::uint32_t p) { return p != shown[0]; });
  }));
}

// The host's ui:scaleFactor option: the editor opens at the nearest offered scale and tells
// the host its size. The user's settings come from an empty folder of the test's own.
TEST_F(Lv2UiTest, HostScaleFactorOpensTheEditorAtThatScale) {
  setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "lv2-ui-settings").c_str(), 1);
  UiHost ui(*lv2, true, true, 2.0f);
  ASSERT_TRUE(ui.loaded()) << ui.problem();
  ASSERT_TRUE(ui.open());
  EXPECT_EQ(ui.resized(), std::make_pair(1200, 396));
  UiHost odd(*lv2, true, true, 1.3f);
  ASSERT_TRUE(odd.open());
  EXPECT_EQ(odd.resized(), std::make_pair(750, 248));
}

// The editor settings property of a state, an atom:String with its zero.
host::Lv2Property settingsProperty(const std::string& text) {
  host::Lv2Property p{LV2_ATOM__String, std::vector<std::uint8_t>(text.begin(), text.end())};
  p.bytes.push_back(0);
  return p;
}

TEST_F(Lv2UiTest, ARestoredChoiceOfScaleReachesTheEditorOpenedLaterOrOpen) {
  setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "lv2-ui-settings").c_str(), 1);
  ASSERT_TRUE(lv2->loadStateWithSettings(lv2->saveState(), settingsProperty("scale=150\n")));
  UiHost ui(*lv2, true, true, 2.0f);
  ASSERT_TRUE(ui.loaded()) << ui.problem();
  ASSERT_TRUE(ui.open());
  EXPECT_EQ(ui.resized(), std::make_pair(900, 297)) << "the state's choice, not the host's";
  ASSERT_TRUE(lv2->loadStateWithSettings(lv2->saveState(), settingsProperty("scale=auto\n")));
  EXPECT_TRUE(ui.idleUntil([&] { return ui.resized() == std::make_pair(1200, 396); }))
      << "the open editor follows the restored choice (auto: the host's 200 %)";
}

// A change of scale while the editor is open resizes the window the host was given, which
// the host keeps as the editor's widget: it stays in the host's window, alone, at the new
// size, showing the editor there, and the host hears the size through ui:resize.
TEST_F(Lv2UiTest, AScaleChangeWhileOpenResizesTheWidgetTheHostHolds) {
  setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "lv2-ui-settings").c_str(), 1);
  UiHost ui(*lv2);
  ASSERT_TRUE(ui.loaded()) << ui.problem();
  ASSERT_TRUE(ui.open());
  ASSERT_EQ(ui.widgetSize(), std::make_pair(600, 198));
  ASSERT_TRUE(lv2->loadStateWithSettings(lv2->saveState(), settingsProperty("scale=200\n")));
  ASSERT_TRUE(ui.idleUntil([&] { return ui.resized() == std::make_pair(1200, 396); }));
  EXPECT_EQ(ui.widgetSize(), std::make_pair(1200, 396)) << "the widget the host holds";
  EXPECT_EQ(ui.childrenDestroyed(), 0) << "the widget was destroyed and another one made";
  EXPECT_EQ(ui.children(), 1u);
  // The part the window gained shows the editor, not one colour.
  EXPECT_TRUE(ui.idleUntil([&] { return ui.widgetColours(600, 198, 600, 198).size() > 8; }));
  // And back: the same window again, at 100 %.
  ASSERT_TRUE(lv2->loadStateWithSettings(lv2->saveState(), settingsProperty("scale=100\n")));
  ASSERT_TRUE(ui.idleUntil([&] { return ui.resized() == std::make_pair(600, 198); }));
  EXPECT_EQ(ui.widgetSize(), std::make_pair(600, 198));
  EXPECT_EQ(ui.childrenDestroyed(), 0);
}

TEST_F(Lv2UiTest, WithoutInstanceAccessThereIsNoEditor) {
  UiHost ui(*lv2, false);
  ASSERT_TRUE(ui.loaded());
  EXPECT_FALSE(ui.open());
}

TEST_F(Lv2UiTest, ClicksEditTheInstanceAndReachTheHostsPorts) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  UiHost ui(*lv2);
  ASSERT_TRUE(ui.open());
  for (int i = 0; i < 10; ++i) {
    ui.idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Row 0, step 5 (parameter 37), ten pixels below the slider's top.
  ASSERT_NO_FATAL_FAILURE(ui.click(60 + 19 * 5 + 4, 30 + 10));
  const float clicked = 1.0f - 10.0f / 41.0f;
  EXPECT_TRUE(ui.idleUntil([&] { return lv2->parameter(37) == clicked; }));
  const int port = gw::lv2::portOfParameter(37);
  ASSERT_FALSE(ui.writes().empty());
  EXPECT_EQ(ui.writes().back().port, static_cast<std::uint32_t>(port));
  EXPECT_EQ(ui.writes().back().value, clicked);
  // The port the host wrote is the plug-in's value: the next run changes nothing.
  runSilence(*lv2);
  EXPECT_EQ(lv2->parameter(37), clicked);

  // The pattern button 3: the instance's pattern, and Pattern's port learns it.
  ASSERT_NO_FATAL_FAILURE(ui.click(438, 41));
  EXPECT_TRUE(ui.idleUntil([&] {
    return lv2->parameter(7) == static_cast<float>(3.0 / 9.0) ||
           std::fabs(lv2->parameter(7) - 3.0 / 9.0) < 1e-6;
  }));
  const auto pattern = std::find_if(ui.writes().begin(), ui.writes().end(),
                                    [](const PortWrite& w) { return w.port == 7; });
  ASSERT_NE(pattern, ui.writes().end());
  EXPECT_FLOAT_EQ(pattern->value, 3.0f / 9.0f);
  // The steps the ports show are pattern 3's now.
  for (int step = 32; step < 80; ++step)
    EXPECT_EQ(lv2->controlPort(gw::lv2::portOfParameter(step)), lv2->parameter(step)) << step;
  runSilence(*lv2);
  runSilence(*lv2);
  EXPECT_NEAR(lv2->parameter(7), 3.0 / 9.0, 1e-6);
}

TEST_F(Lv2UiTest, AHostsPortChangeShowsAfterTheRunTakesIt) {
  UiHost ui(*lv2);
  ASSERT_TRUE(ui.open());
  std::vector<std::uint32_t> before;
  ui.idleUntil([&] {
    std::vector<std::uint32_t> now = ui.capture();
    const bool same = now == before;
    before = now;
    return same;
  });
  lv2->controlPort(gw::lv2::portOfParameter(32 + 3)) = 0.0f;  // row 0, step 3 down
  runSilence(*lv2);
  EXPECT_TRUE(ui.idleUntil([&] { return ui.capture() != before; }));
}

TEST_F(Lv2UiTest, OpeningAndClosingWhileTheAudioRunsIsSafe) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> in(128, 0.1f), out0(128), out1(128);
    const float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    int round = 0;
    while (!stop.load()) {
      lv2->setParameterInside(7, static_cast<float>(round % 10) / 9.0f);
      lv2->setParameterInside(40 + round % 30, static_cast<float>(round % 7) / 7.0f);
      lv2->run(inputs, outputs, 128, nullptr);
      ++round;
    }
  });
  // Ten times, with a pause between: an X server takes a moment to let a closed connection
  // go, and every open makes a few.
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    UiHost ui(*lv2, true, false);
    ASSERT_TRUE(ui.loaded()) << ui.problem() << " at " << i;
    ASSERT_TRUE(ui.open());
    for (int k = 0; k < 5; ++k) ui.idle();
  }
  stop = true;
  audio.join();
}

}  // namespace
