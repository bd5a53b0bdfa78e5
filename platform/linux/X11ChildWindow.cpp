// The editor's child window on Linux: an X11 window under the host's window id, on a display
// connection of the plug-in's own. Pixels are shown with XPutImage; events are handled when
// the host's idle (or its watch of the connection's descriptor) drives processEvents;
// tracking loops read the pointer with XQueryPointer.
// Errors on that connection never reach Xlib's default handler (X11ErrorTrap): a parent
// that is not a window refuses the window at once, and a parent destroyed before the editor
// closes stops the drawing when its DestroyNotify arrives.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ChildWindow.h"
#include "platform/linux/X11ErrorTrap.h"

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

class X11ChildWindow : public ChildWindow {
 public:
  X11ChildWindow(Display* display, std::unique_ptr<X11ErrorTrap> trap, Window window, GC gc,
                 bool trueColour, ChildWindowEvents& events)
      : events_(events),
        display_(display),
        trap_(std::move(trap)),
        window_(window),
        gc_(gc),
        trueColour_(trueColour) {}

  ~X11ChildWindow() override {
    // A host may destroy its window (and so ours) before closing the editor: the errors that
    // freeing ours raises then are the trap's.
    XFreeGC(display_, gc_);
    if (!destroyed_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);  // synchronises first, so the trap sees the last errors
    trap_.reset();
  }

  void present(const PixelView& view, const PixelArea& area) override {
    if (destroyed_ || !trueColour_ || view.pixels == nullptr) return;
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
    if (destroyed_) return s;  // no buttons: a tracking loop ends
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

  int eventDescriptor() const override { return ConnectionNumber(display_); }

  void processEvents() override {
    if (destroyed_) return;
    XEvent event;
    if (handling_) {
      // Inside a tracking loop started by a press: only paint requests (and the end of the
      // window) are handled.
      if (XCheckTypedWindowEvent(display_, window_, DestroyNotify, &event)) destroyed_ = true;
      while (!destroyed_ && XCheckTypedWindowEvent(display_, window_, Expose, &event)) {
        if (event.xexpose.count == 0) events_.paintWindow();
      }
      return;
    }
    handling_ = true;
    while (!destroyed_ && XPending(display_) > 0) {
      XNextEvent(display_, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
        destroyed_ = true;  // the host's window went first, and ours with it
      } else if (event.type == Expose && event.xexpose.count == 0) {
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

  void resize(int width, int height) override {
    if (destroyed_) return;
    XResizeWindow(display_, window_, static_cast<unsigned>(std::max(width, 1)),
                  static_cast<unsigned>(std::max(height, 1)));
    XFlush(display_);
  }

 private:
  ChildWindowEvents& events_;
  Display* display_;
  std::unique_ptr<X11ErrorTrap> trap_;
  Window window_;
  GC gc_;
  bool trueColour_;
  bool handling_ = false;
  bool destroyed_ = false;  // its DestroyNotify arrived: nothing is drawn or asked any more
};

// Gives up a connection whose window could not be made.
std::unique_ptr<ChildWindow> refuse(Display* display, std::unique_ptr<X11ErrorTrap> trap) {
  XCloseDisplay(display);
  trap.reset();
  return nullptr;
}

}  // namespace

std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                               ChildWindowEvents& events) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  auto trap = std::make_unique<X11ErrorTrap>(display);
  if (!trap->registered()) return refuse(display, std::move(trap));
  const int screen = DefaultScreen(display);
  Window parentWindow = RootWindow(display, screen);
  if (parent != nullptr) {
    // One round trip: an id that is no window (never was, or was destroyed) is refused.
    parentWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, parentWindow, &attributes) == 0)
      return refuse(display, std::move(trap));
  }
  Visual* visual = DefaultVisual(display, screen);
  // The kit's 0x00RRGGBB words are the pixels of a 24-bit true-colour visual.
  const bool trueColour = DefaultDepth(display, screen) == 24 && visual->red_mask == 0xff0000 &&
                          visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
  const Window window =
      XCreateSimpleWindow(display, parentWindow, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                          static_cast<unsigned>(std::max(height, 1)), 0, 0, 0);
  // StructureNotify brings the DestroyNotify of a window destroyed with its parent.
  XSelectInput(display, window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  // A round trip, not just a flush: the server has made the window before the editor's open
  // returns, so the host's own connection finds it under its window at once (requests of
  // two connections are not ordered). Any error so far means the window is not there (the
  // parent went between the check and the creation).
  XSync(display, False);
  if (trap->errors() != 0) {
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    return refuse(display, std::move(trap));
  }
  return std::make_unique<X11ChildWindow>(display, std::move(trap), window, gc, trueColour, events);
}

}  // namespace platform
