// A top-level window of the host's own, for a plug-in view to attach to: an X11 window on
// Linux (its id is the parent handle), a Win32 popup on Windows (its HWND).
#pragma once

#include <memory>
#include <string>

namespace host {

class ParentWindow {
 public:
  // A window of `width` x `height` at the screen's top left corner; null with a reason when
  // there is no display.
  static std::unique_ptr<ParentWindow> open(int width, int height, std::string& error);
  virtual ~ParentWindow() = default;

  // The handle a view attaches to: the X11 window id in the pointer's value, or the HWND.
  virtual void* handle() const = 0;
  // Handles the window system's pending events (Windows: the thread's messages, which also
  // run its timers).
  virtual void pump() = 0;
  // How many child windows the window has now.
  virtual int children() = 0;
  // A left click (press and release) at (x, y) of the window's first child, the view's
  // window, delivered to that window as its system delivers input: sent to it on the host's
  // X connection (it reaches the view's own connection), posted to its queue on Windows.
  // Wherever the pointer is. False when there is no child.
  bool clickChild(int x, int y) { return clickChildWith(x, y, false); }
  // The same with the Control key held.
  bool controlClickChild(int x, int y) { return clickChildWith(x, y, true); }
  int screenX() const { return screenX_; }
  int screenY() const { return screenY_; }

 protected:
  virtual bool clickChildWith(int x, int y, bool control) = 0;

  int screenX_ = 0;
  int screenY_ = 0;
};

}  // namespace host
