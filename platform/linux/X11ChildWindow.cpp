// The editor's child window on Linux: an X11 window under the host's window id, on a display
// connection of the plug-in's own. Pixels are shown with XPutImage; events are handled when
// the host's idle drives processEvents; tracking loops read the pointer with XQueryPointer.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "platform/ChildWindow.h"

namespace platform {
namespace {

int buttonsOf(unsigned int state) {
  return ((state & Button1Mask) != 0 ? kLeftButton : 0) |
         ((state & Button2Mask) != 0 ? kMiddleButton : 0) |
         ((state & Button3Mask) != 0 ? kRightButton : 0);
}

int modifiersOf(unsigned int state) {
  return ((state & ShiftMask) != 0 ? kShiftKey : 0) |
         ((state & ControlMask) != 0 ? kControlKey : 0) | ((state & Mod1Mask) != 0 ? kAltKey : 0);
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

class X11ChildWindow : public ChildWindow {
 public:
  X11ChildWindow(void* parent, int width, int height, ChildWindowEvents& events)
      : width_(std::max(width, 1)), height_(std::max(height, 1)), events_(events) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    const int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    // The kit's 0x00RRGGBB words are the pixels of a 24-bit true-colour visual.
    trueColour_ = DefaultDepth(display_, screen) == 24 && visual->red_mask == 0xff0000 &&
                  visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    const Window parentWindow = parent != nullptr
                                    ? static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent))
                                    : RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, parentWindow, 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), 0, 0, 0);
    XSelectInput(display_, window_, ExposureMask | ButtonPressMask | ButtonReleaseMask);
    XMapWindow(display_, window_);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    // A round trip, not just a flush: the server has made the window before the editor's open
    // returns, so the host's own connection finds it under its window at once (requests of
    // two connections are not ordered).
    XSync(display_, False);
  }

  ~X11ChildWindow() override {
    if (display_ == nullptr) return;
    // A host may destroy its window (and so ours) before closing the editor: the error
    // that destroying ours again raises is ignored instead of ending the process.
    XErrorHandler previous = XSetErrorHandler(&ignoreError);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display_);
  }

  void present(const PixelView& view, const PixelArea& area) override {
    if (display_ == nullptr || !trueColour_ || view.pixels == nullptr) return;
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, view.width);
    const int bottom = std::min(area.bottom, view.height);
    if (right <= left || bottom <= top) return;
    // XImage wants a mutable pointer; it only reads the pixels here and never frees them.
    XImage* image = XCreateImage(
        display_, DefaultVisual(display_, DefaultScreen(display_)), 24, ZPixmap, 0,
        reinterpret_cast<char*>(const_cast<std::uint32_t*>(view.pixels)),
        static_cast<unsigned>(view.width), static_cast<unsigned>(view.height), 32, view.width * 4);
    if (image == nullptr) return;
    image->byte_order = LSBFirst;
    XPutImage(display_, window_, gc_, image, left, top, left, top,
              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(display_);
  }

  PointerState pointerState() override {
    PointerState s;
    if (display_ == nullptr) return s;
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (XQueryPointer(display_, window_, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
      s = {x, y, buttonsOf(mask), modifiersOf(mask)};
    }
    return s;
  }

  void* nativeHandle() const override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }

  void processEvents() override {
    if (display_ == nullptr) return;
    XEvent event;
    if (handling_) {
      // Inside a tracking loop started by a press: only paint requests are handled.
      while (XCheckTypedWindowEvent(display_, window_, Expose, &event)) {
        if (event.xexpose.count == 0) events_.paintWindow();
      }
      return;
    }
    handling_ = true;
    while (XPending(display_) > 0) {
      XNextEvent(display_, &event);
      if (event.type == Expose && event.xexpose.count == 0) {
        events_.paintWindow();
      } else if (event.type == ButtonPress && event.xbutton.button >= Button1 &&
                 event.xbutton.button <= Button3) {
        // The state lists the buttons held before this one; the kit wants them with it.
        const unsigned int pressed = Button1Mask << (event.xbutton.button - Button1);
        events_.mousePressed({event.xbutton.x, event.xbutton.y,
                              buttonsOf(event.xbutton.state | pressed),
                              modifiersOf(event.xbutton.state)});
      }
    }
    handling_ = false;
  }

  Window windowId() const { return window_; }

 private:
  int width_;
  int height_;
  ChildWindowEvents& events_;
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  bool trueColour_ = false;
  bool handling_ = false;
};

}  // namespace

std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                               ChildWindowEvents& events) {
  return std::make_unique<X11ChildWindow>(parent, width, height, events);
}

}  // namespace platform
