// The kit in a real X11 child window: the frame's picture reaches the window, and button
// presses reach the controls when the window's events are handled. Runs on the display in
// DISPLAY, or on an X server of its own (Xvfb) when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FixtureArt.h"
#include "RecordingListener.h"
#include "controls/KitFrame.h"
#include "controls/ToggleButton.h"
#include "platform/SystemScale.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// An Xvfb of this test program, ended by its process id.
class OwnXServer : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
      if (Display* d = XOpenDisplay(nullptr)) {
        XCloseDisplay(d);
        return;
      }
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 9);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"),
                    const_cast<char*>("9"), const_cast<char*>("-screen"), const_cast<char*>("0"),
                    const_cast<char*>("320x240x24"), const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),
                    // Ends with its last client, should this program end abnormally.
                    const_cast<char*>("-terminate"), nullptr};
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      server_ = 0;
      close(fds[0]);
      return;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // The server ends with its last client: this one keeps it up from test to test.
    keeper_ = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    if (keeper_ != nullptr) XCloseDisplay(keeper_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

 private:
  pid_t server_ = 0;
  Display* keeper_ = nullptr;
};

const auto* const ownServer = ::testing::AddGlobalTestEnvironment(new OwnXServer);

// The host's connection. A heavily loaded X server now and then drops a new connection during
// its set-up; the host's own is tried again, so that only the windows' connections are
// under test.
Display* openHostDisplay() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    usleep(50000);
  }
  return nullptr;
}

TEST(X11Window, ShowsTheFramePictureAndTakesPresses) {
  Display* host = openHostDisplay();
  ASSERT_NE(host, nullptr) << "no X server";
  const Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 64, 80, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);

  kittest::RecordingListener listener;
  kit::KitFrame frame({0, 0, 48, 64}, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)),
                      &listener);
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  kit::KitBitmap* art = new kit::KitBitmap(fixture::kToggle);
  frame.setBackgroundBitmap(background);
  auto* toggle = new kit::ToggleButton({10, 20, 16, 24}, &listener, 22, art);
  frame.addControl(toggle);
  background->release();
  art->release();

  Window root, parentOfParent, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(host, parent, &root, &parentOfParent, &children, &count);
  ASSERT_EQ(count, 1u);
  const Window child = children[0];
  XFree(children);
  XWindowAttributes attributes;
  XGetWindowAttributes(host, child, &attributes);
  EXPECT_EQ(attributes.width, 48);
  EXPECT_EQ(attributes.height, 64);

  // The window is painted when its expose event is handled, as the editor's idle does.
  for (int i = 0; i < 50 && XPending(host) >= 0; ++i) {
    XSync(host, False);
    frame.processWindowEvents();
    usleep(2000);
  }
  XImage* image = XGetImage(host, child, 0, 0, 48, 64, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (x >= 10 && x < 16 && y >= 20 && y < 24) continue;
      ASSERT_EQ(XGetPixel(image, x, y) & 0xffffff, fixture::backgroundPixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(XGetPixel(image, 12, 21) & 0xffffff, fixture::kToggleOff);
  XDestroyImage(image);

  // A button press sent to the child window.
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = host;
  press.xbutton.window = child;
  press.xbutton.root = root;
  press.xbutton.x = 12;
  press.xbutton.y = 21;
  press.xbutton.button = Button1;
  press.xbutton.same_screen = True;
  XSendEvent(host, child, False, ButtonPressMask, &press);
  XSync(host, False);
  // The press reaches the window's own connection, and its picture the host's, in their own
  // time (two connections are not ordered): both are waited for, up to a second each.
  for (int i = 0; i < 500 && toggle->value() != 1.0f; ++i) {
    frame.processWindowEvents();
    usleep(2000);
  }
  EXPECT_EQ(toggle->value(), 1.0f);
  EXPECT_EQ(listener.edits.size(), 1u);
  unsigned long shown = 0;
  for (int i = 0; i < 500 && shown != fixture::kToggleOn; ++i) {
    if (i > 0) usleep(2000);
    image = XGetImage(host, child, 0, 0, 48, 64, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    shown = XGetPixel(image, 12, 21) & 0xffffff;
    XDestroyImage(image);
  }
  EXPECT_EQ(shown, fixture::kToggleOn);

  // The host's window goes first, as some hosts close it before the editor: the frame's
  // window is gone with it, and destroying the frame must still be safe.
  XDestroyWindow(host, parent);
  XSync(host, False);
  XCloseDisplay(host);
}

// --- a hostile host: bad parents, a parent destroyed first, no display -------------------

// The host's own error handler, installed before any editor window: it must see the errors
// of the host's connection, and none of the windows' own.
std::vector<XErrorEvent> hostErrors;
int recordHostError(Display*, XErrorEvent* event) {
  hostErrors.push_back(*event);
  return 0;
}
int otherHostHandler(Display*, XErrorEvent*) { return 0; }

XErrorHandler installedHandler() {
  const XErrorHandler current = XSetErrorHandler(nullptr);
  XSetErrorHandler(current);
  return current;
}

// Paints nothing and ignores presses: the window alone is under test.
class NoEvents : public platform::ChildWindowEvents {
 public:
  void paintWindow() override { ++paints; }
  void mousePressed(const platform::PointerState&) override {}
  int keyPressed(const platform::KeyEvent&, bool) override { return -1; }
  int paints = 0;
};

void* asParent(Window window) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

class HostileX11Host : public ::testing::Test {
 protected:
  void SetUp() override {
    host = openHostDisplay();
    ASSERT_NE(host, nullptr) << "no X server";
    hostErrors.clear();
    earlier = XSetErrorHandler(&recordHostError);
  }
  void TearDown() override {
    if (host != nullptr) XCloseDisplay(host);
    XSetErrorHandler(earlier);
  }
  Window liveParent() {
    const Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 64, 80, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    return parent;
  }
  // An error of the host's own connection, which must reach the host's handler.
  void causeHostError() {
    XWindowAttributes attributes;
    XGetWindowAttributes(host, static_cast<Window>(0x12345), &attributes);
    XSync(host, False);
  }
  Display* host = nullptr;
  XErrorHandler earlier = nullptr;
  NoEvents events;
};

TEST_F(HostileX11Host, AParentThatIsNoWindowGivesNoWindow) {
  const Window destroyed = liveParent();
  XDestroyWindow(host, destroyed);
  const Pixmap pixmap =
      XCreatePixmap(host, DefaultRootWindow(host), 8, 8,
                    static_cast<unsigned>(DefaultDepth(host, DefaultScreen(host))));
  XSync(host, False);
  const struct {
    const char* what;
    Window parent;
  } cases[] = {
      {"an id no window ever had", 0x12345},
      {"0xdeadbeef", 0xdeadbeef},
      {"a destroyed window", destroyed},
      {"a pixmap", pixmap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hostErrors.clear();
    EXPECT_EQ(platform::createChildWindow(asParent(c.parent), 48, 64, events), nullptr);
    EXPECT_EQ(hostErrors.size(), 0u) << "the window's errors reached the host's handler";
    EXPECT_EQ(installedHandler(), &recordHostError);
  }
  XFreePixmap(host, pixmap);
}

TEST_F(HostileX11Host, AParentDestroyedBeforeCloseWithRepaintsPending) {
  const Window parent = liveParent();
  kittest::RecordingListener listener;
  auto frame =
      std::make_unique<kit::KitFrame>(kit::Rect{0, 0, 48, 64}, asParent(parent), &listener);
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  frame->setBackgroundBitmap(background);
  background->release();
  ASSERT_NE(frame->window(), nullptr);
  for (int i = 0; i < 20; ++i) {
    frame->processWindowEvents();
    usleep(1000);
  }

  // While the window is open, the host's own errors still reach the host's handler.
  causeHostError();
  ASSERT_EQ(hostErrors.size(), 1u);
  EXPECT_EQ(hostErrors[0].error_code, BadWindow);
  hostErrors.clear();

  XDestroyWindow(host, parent);
  XSync(host, False);
  // Repaints before the window has heard of it, then its events, then more repaints.
  frame->paint();
  frame->paint();
  frame->processWindowEvents();
  frame->paint();
  EXPECT_EQ(frame->pointerState().buttons, 0);
  frame.reset();
  EXPECT_EQ(hostErrors.size(), 0u) << "the window's errors reached the host's handler";
  EXPECT_EQ(installedHandler(), &recordHostError) << "the host's handler was not restored";
}

// One handler for every open window, installed with the first and restored with the last,
// and only while it is still the one installed.
TEST_F(HostileX11Host, TheSharedHandlerCountsWindowsAndRestoresOnlyItsOwn) {
  const Window first = liveParent(), second = liveParent();
  auto a = platform::createChildWindow(asParent(first), 16, 16, events);
  auto b = platform::createChildWindow(asParent(second), 16, 16, events);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(installedHandler(), &recordHostError);
  a.reset();
  EXPECT_NE(installedHandler(), &recordHostError) << "restored while a window is still open";
  causeHostError();
  EXPECT_EQ(hostErrors.size(), 1u) << "the host's error was not passed on";
  b.reset();
  EXPECT_EQ(installedHandler(), &recordHostError);

  // A handler the host installs while a window is open stays when the window closes.
  a = platform::createChildWindow(asParent(first), 16, 16, events);
  ASSERT_NE(a, nullptr);
  XSetErrorHandler(&otherHostHandler);
  a.reset();
  EXPECT_EQ(installedHandler(), &otherHostHandler);
  XSetErrorHandler(&recordHostError);
  // The next window installs the shared handler again and passes the host's errors on.
  hostErrors.clear();
  b = platform::createChildWindow(asParent(second), 16, 16, events);
  ASSERT_NE(b, nullptr);
  causeHostError();
  EXPECT_EQ(hostErrors.size(), 1u);
  b.reset();
  EXPECT_EQ(installedHandler(), &recordHostError);
}

TEST(X11Window, NoReachableDisplayGivesNoWindow) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", ":4095", 1);  // no server listens there
  NoEvents events;
  EXPECT_EQ(platform::createChildWindow(nullptr, 48, 64, events), nullptr);
  setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace

namespace {

// Xft.dpi as a desktop sets it: in the root window's RESOURCE_MANAGER property, which a new
// display connection reads (systemScaleFactor keeps what it read for a few seconds; the
// reading itself is tested here). The display's own resources are put back afterwards.
TEST(X11Window, SystemScaleIsXftDpiOfTheResources) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) GTEST_SKIP() << "no X display";
  const Window root = DefaultRootWindow(d);
  std::string saved;
  bool hadResources = false;
  {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, root, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_STRING && data != nullptr) {
      saved.assign(reinterpret_cast<const char*>(data), count);
      hadResources = true;
    }
    if (data != nullptr) XFree(data);
  }
  auto setResources = [&](const char* text) {
    if (text == nullptr) {
      XDeleteProperty(d, root, XA_RESOURCE_MANAGER);
    } else {
      XChangeProperty(d, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text),
                      static_cast<int>(std::strlen(text)));
    }
    XSync(d, False);
  };
  setResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
  EXPECT_DOUBLE_EQ(platform::readXftScaleFactor(), 1.5);
  setResources("Xft.dpi:\t192\n");
  EXPECT_DOUBLE_EQ(platform::readXftScaleFactor(), 2.0);
  setResources(nullptr);
  EXPECT_DOUBLE_EQ(platform::readXftScaleFactor(), 0.0);
  setResources(hadResources ? saved.c_str() : nullptr);
  XCloseDisplay(d);
}

}  // namespace
