// The CLAP editor in a real window of the host's (X11, skipped without a display; Win32): the
// gui extension's answers, the host's timer driving the idle, and opening, closing and
// reopening while another thread processes audio.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ChunkFormat.h"
#include "host/ClapInstance.h"
#include "host/EditorWindow.h"
#include "host/ExecutablePath.h"
#include "host/PluginModule.h"
#include "host/Vst2Instance.h"

// Last: the window systems' macros would clash with the names above.
#if defined(_WIN32)
#include <windows.h>
#else
#include <X11/Xlib.h>
#endif

namespace {

// A top-level window of the host's, the editor's parent.
class ParentWindow {
 public:
#if defined(_WIN32)
  static constexpr const char* kApi = CLAP_WINDOW_API_WIN32;
  ParentWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GatewrightClapTestParent";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA(wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                          600, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~ParentWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  bool ok() const { return hwnd_ != nullptr; }
  clap_window_t window() const {
    clap_window_t w{kApi, {}};
    w.win32 = hwnd_;
    return w;
  }
  unsigned children() const {
    unsigned n = 0;
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }
  void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

 private:
  HWND hwnd_ = nullptr;
#else
  static constexpr const char* kApi = CLAP_WINDOW_API_X11;
  ParentWindow() {
    if (!std::getenv("DISPLAY")) return;
    // Xvfb now and then refuses a connection made right after others closed: a few tries.
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, 0);
  }
  ~ParentWindow() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  clap_window_t window() const {
    clap_window_t w{kApi, {}};
    w.x11 = window_;
    return w;
  }
  unsigned children() const {
    Window root = 0, up = 0, *list = nullptr;
    unsigned n = 0;
    XQueryTree(display_, window_, &root, &up, &list, &n);
    if (list) XFree(list);
    return n;
  }
  void pump() { XSync(display_, 0); }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
#endif
};

class ClapEditorTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!parent.ok()) GTEST_SKIP() << "no display";
#if !defined(_WIN32)
    // A settings folder of the test's own: no user's choice of scale or look.
    static const std::string settings = [] {
      char folder[] = "/tmp/gatewright-clap-settings-XXXXXX";
      return std::string(mkdtemp(folder) ? folder : "");
    }();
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
    for (int i = 0; i < 20; ++i) {
      parent.pump();
      clap->fireTimers();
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
  }
  running.store(false);
  audio.join();
  instance->stop();
}

INSTANTIATE_TEST_SUITE_P(Editions, ClapEditorTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "stereo" : "mono");
                         });

}  // namespace
