/*
 * Implements the parent window on X11, on a display connection that belongs to the object and is
 * closed with it. The window's screen position, kept at creation, later turns click positions into
 * root coordinates.
 */
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "host/ParentWindow.h"
#include "host/TopWindow_x11.h"

namespace host {
namespace {

class X11ParentWindow final : public ParentWindow {
 public:
  X11ParentWindow(Display* display, int width, int height) : display_(display) {
    const TopWindow top = openTopWindow(display_, width, height, NoEventMask);
    window_ = top.window;
    screenX_ = top.screenX;
    screenY_ = top.screenY;
  }
  ~X11ParentWindow() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  void* handle() const override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }
  void pump() override {
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports events;
    // they are taken off and dropped.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }
  int children() override {
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, window_, &root, &parent, &list, &count)) return 0;
    if (list) XFree(list);
    return static_cast<int>(count);
  }
  bool clickChildWith(int x, int y, bool control) override {
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, window_, &root, &parent, &list, &count)) return false;
    // XQueryTree lists children from the bottom of the stacking order up, so this is the lowest
    // one; it is read before the list is freed.
    const Window child = count > 0 ? list[0] : 0;
    if (list) XFree(list);
    if (!child) return false;
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent event{};
      event.xbutton.type = type;
      event.xbutton.display = display_;
      event.xbutton.window = child;
      event.xbutton.root = root;
      event.xbutton.time = CurrentTime;
      event.xbutton.x = x;
      event.xbutton.y = y;
      event.xbutton.x_root = screenX_ + x;
      event.xbutton.y_root = screenY_ + y;
      // X reports the state just before the event: the press does not yet carry Button1Mask, the
      // release does. With control, the press has ControlMask alone and the release has both.
      event.xbutton.state =
          (type == ButtonRelease ? Button1Mask : 0u) | (control ? ControlMask : 0u);
      event.xbutton.button = Button1;
      event.xbutton.same_screen = True;
      const long mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
      if (!XSendEvent(display_, child, False, mask, &event)) return false;
    }
    // Flushes both events and waits until the server has processed them.
    XSync(display_, False);
    return true;
  }

 private:
  Display* display_;
  Window window_ = 0;
};

}  // namespace

std::unique_ptr<ParentWindow> ParentWindow::open(int width, int height, std::string& error) {
  // A busy server may turn a connection away for a moment (tests open many at once).
  Display* display = nullptr;
  // At most 40 tries with 50 ms after each failure, so about 2 s of waiting; without DISPLAY set,
  // the first failure ends it.
  for (int attempt = 0; attempt < 40 && !display; ++attempt) {
    display = XOpenDisplay(nullptr);
    if (!display && std::getenv("DISPLAY") == nullptr) break;
    if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!display) {
    error = "no X display (DISPLAY is not set or the server is not reachable)";
    return nullptr;
  }
  return std::make_unique<X11ParentWindow>(display, width, height);
}

}  // namespace host
