// The built plug-in's editor under a hostile host: parents that are not windows, a parent
// destroyed before effEditClose while repaints are pending, and no display at all. Each must
// leave the host running with its own X error handler untouched: effEditOpen answers 0
// where there is no window to open. Linux only (X11); cases that need a display skip
// without DISPLAY.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/integration/support/TestInstallation.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <unistd.h>

namespace gwed {
namespace {

std::vector<XErrorEvent> hostErrors;
int recordHostError(Display*, XErrorEvent* event) {
  hostErrors.push_back(*event);
  return 0;
}

XErrorHandler installedHandler() {
  const XErrorHandler current = XSetErrorHandler(nullptr);
  XSetErrorHandler(current);
  return current;
}

void* asParent(Window window) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

class HostileEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation.writeBank(gwit::emptyBank());
    gwit::CreatedInstance created = installation.instantiate(host);
    ASSERT_NE(created.plugin, nullptr);
    plugin = std::move(created.plugin);
    hostErrors.clear();
    earlier = XSetErrorHandler(&recordHostError);
  }
  void TearDown() override {
    plugin.reset();
    if (display != nullptr) XCloseDisplay(display);
    XSetErrorHandler(earlier);
  }
  void needDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') GTEST_SKIP() << "DISPLAY is not set";
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X server in DISPLAY";
  }
  Window liveWindow() {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
  }
  // Host idles with parameter changes between them, so every idle has something to draw.
  void idleWithChanges(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      plugin->setParameter(32 + i % 48, static_cast<float>(i % 7) / 6.0f);
      plugin->setParameter(0, static_cast<float>(i % 5) / 4.0f);
      plugin->dispatch(vst::effEditIdle);
      usleep(2000);
    }
  }

  gwit::TestInstallation installation;
  host::Host host;
  std::unique_ptr<host::Plugin> plugin;
  Display* display = nullptr;
  XErrorHandler earlier = nullptr;
};

TEST_F(HostileEditorTest, AParentThatIsNoWindowIsRefused) {
  needDisplay();
  if (IsSkipped()) return;
  const Window destroyed = liveWindow();
  XDestroyWindow(display, destroyed);
  XSync(display, False);
  for (const Window parent : {Window{0x12345}, Window{0xdeadbeef}, destroyed}) {
    SCOPED_TRACE(parent);
    EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, asParent(parent)), 0);
    plugin->dispatch(vst::effEditIdle);
    plugin->dispatch(vst::effEditClose);
    EXPECT_TRUE(hostErrors.empty()) << "the editor's errors reached the host's handler";
  }
  // A live parent still gets its editor.
  EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, asParent(liveWindow())), 1);
  plugin->dispatch(vst::effEditClose);
  EXPECT_EQ(installedHandler(), &recordHostError);
}

TEST_F(HostileEditorTest, AParentDestroyedBeforeCloseWithRepaintsPending) {
  needDisplay();
  if (IsSkipped()) return;
  const Window parent = liveWindow();
  ASSERT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, asParent(parent)), 1);
  idleWithChanges(10);
  XDestroyWindow(display, parent);
  XSync(display, False);
  idleWithChanges(30);
  plugin->dispatch(vst::effEditClose);
  EXPECT_TRUE(hostErrors.empty()) << "the editor's errors reached the host's handler";
  EXPECT_EQ(installedHandler(), &recordHostError);
  // The instance still opens an editor in a new window.
  EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, asParent(liveWindow())), 1);
  idleWithChanges(2);
  plugin->dispatch(vst::effEditClose);
}

TEST_F(HostileEditorTest, NoDisplayMeansNoEditor) {
  const char* name = std::getenv("DISPLAY");
  const std::string saved = name != nullptr ? name : "";
  setenv("DISPLAY", ":4095", 1);  // no server listens there
  EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, asParent(0x12345)), 0);
  EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, nullptr), 0);
  plugin->dispatch(vst::effEditIdle);
  plugin->dispatch(vst::effEditClose);
  if (name != nullptr)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace gwed
