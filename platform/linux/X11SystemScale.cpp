// The system's scale on Linux: Xft.dpi of the X resources, read on a display connection of
// its own (the host's is not ours to use), which is closed again at once.
#include <X11/Xlib.h>

#include "platform/SystemScale.h"

namespace platform {

double systemScaleFactor(void*) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0.0;
  const double factor = xftScaleFactorOf(XResourceManagerString(display));
  XCloseDisplay(display);
  return factor;
}

}  // namespace platform
