// The test host's own top-level X11 window, in which a plug-in's window opens.
#pragma once

#include <X11/Xlib.h>

namespace host {

struct TopWindow {
  Window window = 0;
  int screenX = 0;  // its top left corner on the screen
  int screenY = 0;
};

// A window of `width` x `height` at the screen's top left corner, placed there with or
// without a window manager and mapped before it is returned; it selects `events` besides
// the structure events.
TopWindow openTopWindow(Display* display, int width, int height, long events);

}  // namespace host
