// The built plug-in's editor in a real window of the host library, as a host shows it: the
// window's pixels read back from the window system are the reference picture, and (on Linux)
// a click sent through the X server with xdotool arrives as a parameter change. Needs an X
// server (Xvfb) in DISPLAY; under Wine the same test opens the Windows DLL's editor.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/EditorWindow.h"
#include "tests/editor/support/ReferencePictures.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwed {
namespace {

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
      GTEST_SKIP() << "DISPLAY is not set: the editor window tests need an X server (Xvfb)";
    installation.writeBank(gwit::emptyBank());  // every program as a new one
    gwit::CreatedInstance created = installation.instantiate(host);
    ASSERT_NE(created.plugin, nullptr);
    plugin = std::move(created.plugin);
    std::string error;
    window = host::EditorWindow::open(*plugin, error);
    ASSERT_NE(window, nullptr) << error;
  }
  void TearDown() override {
    window.reset();
    plugin.reset();
  }

  // Idles the editor, as a host does about every 20 ms, until the window shows `expected`
  // or two seconds have passed; gives what it showed last.
  Picture settle(const Picture& expected) {
    Picture shown{window->width(), window->height(), {}};
    for (int round = 0; round < 100; ++round) {
      window->idle(1);
      if (window->capture(shown.pixels) && shown == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return shown;
  }

  // Waits until the window shows the reference picture of a new program, as a user sees the
  // editor before touching it.
  void settleOnDefaultPicture() {
    Picture reference;
    std::string error;
    ASSERT_TRUE(readPng(referencePath("default"), reference, error)) << error;
    settle(reference);
  }

  // A click through the X server ten pixels below the top of the slider of row 0, step 5
  // (parameter 37), which sets that step to kClickedValue.
  static constexpr int kClickedStep = 37;
  static constexpr float kClickedValue = 1.0f - 10.0f / 41.0f;
  void clickRowZeroStepFive() {
    const int x = window->screenX() + 60 + 19 * 5 + 4;
    const int y = window->screenY() + 30 + 10;
    const std::string command =
        "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  gwit::TestInstallation installation;
  host::Host host;
  std::unique_ptr<host::Plugin> plugin;
  std::unique_ptr<host::EditorWindow> window;
};

TEST_F(EditorWindowTest, WindowShowsTheReferencePicture) {
  Picture reference;
  std::string error;
  ASSERT_TRUE(readPng(referencePath("default"), reference, error)) << error;
  ASSERT_EQ(window->width(), 600);
  ASSERT_EQ(window->height(), 198);
  expectLooksLikeReference("default", settle(reference));
}

// Keys handed on by the host window reach the editor of the real binary: with no slider
// dragged, the arrow keys nudge the last step slider (step 15 of the REZOS row) by a tenth,
// Shift by a hundredth; a key release and a key no control takes are answered -1.
TEST_F(EditorWindowTest, ArrowKeysFromTheHostNudgeTheLastStepSlider) {
  ASSERT_NO_FATAL_FAILURE(settleOnDefaultPicture());
  host.clearCalls();
  constexpr int kLastStep = 79;
  const float before = plugin->getParameter(kLastStep);
  ASSERT_LE(before, 0.9f);
  EXPECT_EQ(window->key(vst::VKEY_UP), 1);
  EXPECT_EQ(window->key(vst::VKEY_UP, 0, false), -1);
  window->idle(1);
  EXPECT_NEAR(plugin->getParameter(kLastStep), before + 0.1f, 1e-6f);
  EXPECT_EQ(window->key(vst::VKEY_DOWN, vst::MODIFIER_SHIFT), 1);
  window->idle(1);
  EXPECT_NEAR(plugin->getParameter(kLastStep), before + 0.09f, 1e-6f);
  EXPECT_EQ(window->key(vst::VKEY_ESCAPE), -1);
  const std::vector<host::HostCall> edits = host.editCalls();
  ASSERT_EQ(edits.size(), 2u);
  for (const host::HostCall& call : edits) {
    EXPECT_EQ(call.opcode, vst::audioMasterAutomate);
    EXPECT_EQ(call.index, kLastStep);
  }
}

#if !defined(_WIN32)
// A click on a step slider, then an arrow key typed over the window through the X server:
// the host window receives the key, hands it on with effEditKeyDown, and the slider dragged
// last takes it.
TEST_F(EditorWindowTest, XdotoolArrowKeyAfterAClickNudgesTheClickedStep) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(settleOnDefaultPicture());
  // The click, then the down arrow, with the pointer still over the window (the focus
  // follows the pointer on a bare X server).
  ASSERT_NO_FATAL_FAILURE(clickRowZeroStepFive());
  for (int round = 0; round < 100 && plugin->getParameter(kClickedStep) != kClickedValue; ++round) {
    window->idle(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FLOAT_EQ(plugin->getParameter(kClickedStep), kClickedValue);
  ASSERT_EQ(std::system("xdotool key Down"), 0);
  for (int round = 0; round < 100 && plugin->getParameter(kClickedStep) == kClickedValue; ++round) {
    window->idle(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NEAR(plugin->getParameter(kClickedStep), kClickedValue - 0.1f, 1e-6f);
}

TEST_F(EditorWindowTest, XdotoolClickOnAStepSliderArrivesAsAParameterChange) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(settleOnDefaultPicture());
  host.clearCalls();
  ASSERT_NO_FATAL_FAILURE(clickRowZeroStepFive());
  std::vector<host::HostCall> edits;
  for (int round = 0; round < 100 && edits.size() < 3; ++round) {
    window->idle(1);
    edits = host.editCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].opcode, vst::audioMasterBeginEdit);
  EXPECT_EQ(edits[0].index, kClickedStep);
  EXPECT_EQ(edits[1].opcode, vst::audioMasterAutomate);
  EXPECT_EQ(edits[1].index, kClickedStep);
  EXPECT_FLOAT_EQ(edits[1].opt, kClickedValue);
  EXPECT_EQ(edits[2].opcode, vst::audioMasterEndEdit);
  EXPECT_FLOAT_EQ(plugin->getParameter(kClickedStep), kClickedValue);
}
#endif

// The stereo edition's window at the host's scale: its vendor-specific scale message before
// the window opens, then the window shows the 200 % Clear reference, drawn by the window
// system at 1200 x 396. The user's settings come from an empty folder of the test's own.
class ScaledEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
      GTEST_SKIP() << "DISPLAY is not set: the editor window tests need an X server (Xvfb)";
    settings_ = installation.folder() + "/settings";
#ifdef _WIN32
    _putenv_s("APPDATA", settings_.c_str());
#else
    setenv("XDG_CONFIG_HOME", settings_.c_str(), 1);
#endif
    installation.writeBank(gwit::emptyBank());
    gwit::CreatedInstance created = installation.instantiate(host);
    ASSERT_NE(created.plugin, nullptr);
    plugin = std::move(created.plugin);
  }
  void TearDown() override {
    window.reset();
    plugin.reset();
  }

  gwit::TestInstallation installation{gwit::PluginEdition::kStereo};
  std::string settings_;
  host::Host host;
  std::unique_ptr<host::Plugin> plugin;
  std::unique_ptr<host::EditorWindow> window;
};

TEST_F(ScaledEditorWindowTest, HostScaleTwoShowsTheClearReferenceAt200) {
  const vst::int32 message = 'P' << 24 | 'r' << 16 | 'e' << 8 | 'S';
  const vst::intptr factor = 'A' << 24 | 'e' << 16 | 'C' << 8 | 's';
  ASSERT_EQ(plugin->dispatch(vst::effVendorSpecific, message, factor, nullptr, 2.0f), 1);
  std::string error;
  // The one X server of the test command is shared by every test running at the time: a
  // connection it refuses while busy is tried again.
  for (int attempt = 0; attempt < 20 && window == nullptr; ++attempt) {
    window = host::EditorWindow::open(*plugin, error);
    if (window == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, nullptr) << error;
  ASSERT_EQ(window->width(), 1200);
  ASSERT_EQ(window->height(), 396);
  Picture reference;
  ASSERT_TRUE(readPng(referencePath("clear-200"), reference, error)) << error;
  Picture shown{window->width(), window->height(), {}};
  for (int round = 0; round < 100; ++round) {
    window->idle(1);
    if (window->capture(shown.pixels) && shown == reference) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  expectLooksLikeReference("clear-200", shown);
}

}  // namespace
}  // namespace gwed
