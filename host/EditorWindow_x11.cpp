/*
 * Hosts a plug-in's editor in an X11 window over a display connection of its own. open() gets the
 * editor's size and the connection, and the object it returns makes the window, opens the editor
 * in it and tears both down in reverse. idle() drains the event queue, passes navigation keys to
 * the editor and then lets it idle, so keys arrive only as often as idle() is called.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "host/EditorWindow.h"
#include "host/TopWindow_x11.h"

namespace host {

namespace {

class X11EditorWindow : public EditorWindow {
 public:
  X11EditorWindow(Plugin& plugin, Display* display, int width, int height)
      : EditorWindow(plugin, width, height), display_(display) {
    // Keys pressed over the editor reach this window when the editor's own window does not
    // take them; they are handed on as a host hands them on.
    const TopWindow top = openTopWindow(display_, width, height, KeyPressMask | KeyReleaseMask);
    window_ = top.window;
    screenX_ = top.screenX;
    screenY_ = top.screenY;
    // The window id itself travels in the pointer argument; it is not an address to be read.
    plugin_.dispatch(vst::effEditOpen, 0, 0,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_)));
  }

  ~X11EditorWindow() override {
    // The editor goes first, while its parent window and the server connection still exist; the
    // connection closes last because XDestroyWindow needs it.
    plugin_.dispatch(vst::effEditClose);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  void idle(int times, int pauseMilliseconds) override {
    for (int i = 0; i < times; ++i) {
      // XNextEvent blocks on an empty queue, so XPending is asked before each read. Events other
      // than keys are taken off and dropped.
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == KeyPress || event.type == KeyRelease) handOnKey(event.xkey);
      }
      plugin_.dispatch(vst::effEditIdle);
      if (pauseMilliseconds > 0 && i + 1 < times)
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
  }

  // The keys a host hands on as VST 2 virtual keys; others are not handed on.
  void handOnKey(XKeyEvent& event) {
    static const struct {
      KeySym sym;
      int virtualKey;
    } keys[] = {{XK_Left, vst::VKEY_LEFT},      {XK_Up, vst::VKEY_UP},
                {XK_Right, vst::VKEY_RIGHT},    {XK_Down, vst::VKEY_DOWN},
                {XK_Page_Up, vst::VKEY_PAGEUP}, {XK_Page_Down, vst::VKEY_PAGEDOWN}};
    // Index 0 gives the key's unshifted symbol, so held modifiers do not change the match; they
    // are read from the state instead. Shift+Control+Up becomes VKEY_UP with MODIFIER_SHIFT |
    // MODIFIER_CONTROL.
    const KeySym sym = XLookupKeysym(&event, 0);
    int modifiers = 0;
    if (event.state & ShiftMask) modifiers |= vst::MODIFIER_SHIFT;
    if (event.state & ControlMask) modifiers |= vst::MODIFIER_CONTROL;
    if (event.state & Mod1Mask) modifiers |= vst::MODIFIER_ALTERNATE;
    for (const auto& k : keys)
      if (k.sym == sym) key(k.virtualKey, modifiers, event.type == KeyPress);
  }

  bool capture(std::vector<std::uint32_t>& pixels) override {
    // Waits until the server has handled this connection's earlier requests. False keeps the
    // events that arrive meanwhile in the queue for idle().
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixels.resize(static_cast<std::size_t>(width_) * height_);
    // Read pixel by pixel because XGetPixel deals with the image's byte order and row padding.
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        pixels[static_cast<std::size_t>(y) * width_ + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffffu;
    XDestroyImage(image);
    return true;
  }

 private:
  Display* display_;
  Window window_ = 0;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(Plugin& plugin, std::string& error) {
  int width = 0, height = 0;
  if (!editorSize(plugin, width, height)) {
    error = "the plug-in gives no editor rectangle";
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = "no X display (DISPLAY is not set or the server is not reachable)";
    return nullptr;
  }
  // The object owns the connection from here and closes it in its destructor.
  return std::make_unique<X11EditorWindow>(plugin, display, width, height);
}

}  // namespace host
