// The editor's child window inside the host's window, as the control kit sees it: it shows
// pixels that the kit has drawn, tells the kit when it must be painted or was clicked, and
// reports the pointer and the buttons for the kit's mouse-tracking loops.
// One implementation is linked into each program: Win32, X11 or the headless window of the
// tests.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Buttons and modifier keys, as the kit reads them at a press and on every tracking pass.
enum PointerButton : int { kLeftButton = 1, kMiddleButton = 2, kRightButton = 4 };
enum PointerModifier : int { kShiftKey = 1, kControlKey = 2, kAltKey = 4, kCommandKey = 8 };

struct PointerState {
  int x = 0;  // window pixels
  int y = 0;
  int buttons = 0;    // PointerButton bits
  int modifiers = 0;  // PointerModifier bits
};

// The keys the kit tells apart besides characters; a plug-in format's adapter turns its
// host's key codes into these.
enum Key : int {
  kKeyNone = 0,  // a character alone
  kKeyLeft,
  kKeyUp,
  kKeyRight,
  kKeyDown,
  kKeyPageUp,
  kKeyPageDown,
  kKeyHome,
  kKeyEnd,
  kKeyReturn,
  kKeyEscape,
  kKeyTab,
  kKeyBackspace,
  kKeyDelete,
  kKeySpace,
  kKeyOther,  // any other key
};

// A key event as the host hands it on: the character, the key and the modifier keys
// (PointerModifier bits).
struct KeyEvent {
  int character = 0;
  int key = kKeyNone;
  int modifiers = 0;
};

struct PixelArea {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
};

// Pixels to show: 0x00RRGGBB words, rows top to bottom, `width` words per row.
struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// What the window tells its owner (the kit's frame).
class ChildWindowEvents {
 public:
  virtual ~ChildWindowEvents() = default;
  // The window's contents were lost: draw everything and show it.
  virtual void paintWindow() = 0;
  // A press of the left, middle or right button.
  virtual void mousePressed(const PointerState& press) = 0;
  // A key the window received (only the headless window delivers keys; real windows get
  // theirs from the host through the editor). Answers 1 when taken, else -1.
  virtual int keyPressed(const KeyEvent& key, bool down) = 0;
  // The system's scale for the window may have changed (Windows: the DPI-change message a
  // child window receives after its parent's). Nothing by default.
  virtual void systemScaleChanged() {}
};

class ChildWindow {
 public:
  virtual ~ChildWindow() = default;
  // Shows `area` of `view` at the same place in the window, at once.
  virtual void present(const PixelView& view, const PixelArea& area) = 0;
  // The pointer (window pixels, also outside the window), the buttons and the modifier keys
  // as they are now.
  virtual PointerState pointerState() = 0;
  // Handles the events that arrived since the last call (the X11 window: the host's idle
  // drives it); a call made while an event is being handled only handles paint requests.
  virtual void processEvents() = 0;
  // Gives the window a new size in the host's window, keeping the window itself, so the
  // handle the host holds stays good; what it shows is drawn anew by the kit.
  virtual void resize(int width, int height) = 0;
  // The window as its system knows it, for an adapter that must hand it to its host: an HWND
  // (Windows), an X11 window id (Linux, as a pointer-sized value), the headless window itself.
  virtual void* nativeHandle() const = 0;
  // The descriptor that turns readable when events wait for processEvents (the X11 window:
  // its display connection), for a host whose event loop watches descriptors; -1 where
  // there is none (Windows, the headless window). It lives as long as the window. Events
  // the window system has already read into its own queue do not make it readable, so a
  // window watched this way still wants processEvents from the idle too.
  virtual int eventDescriptor() const { return -1; }
};

// Creates the child window of `width` x `height` pixels in the host's window `parent` (an
// HWND on Windows, an X11 window id on Linux, a headless::HeadlessHost in tests). Null when
// the window system gives none: no display can be reached, or `parent` is not a window.
std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                               ChildWindowEvents& events);

}  // namespace platform
