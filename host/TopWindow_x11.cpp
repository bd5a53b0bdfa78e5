/*
 * Creates a window, waits until the X server reports it mapped, and only then reads its screen
 * position.
 */
#include "host/TopWindow_x11.h"

namespace host {

TopWindow openTopWindow(Display* display, int width, int height, long events) {
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // placed where asked, with or without a manager
  attributes.background_pixel = BlackPixel(display, screen);
  TopWindow top;
  top.window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel, &attributes);
  // Selected before mapping, or the MapNotify awaited below could be missed and the loop would
  // block.
  XSelectInput(display, top.window, StructureNotifyMask | events);
  XMapRaised(display, top.window);
  for (XEvent event;;) {
    // Takes only this window's structure events; others stay queued for the caller.
    XWindowEvent(display, top.window, StructureNotifyMask, &event);
    if (event.type == MapNotify) break;
  }
  Window child;
  XTranslateCoordinates(display, top.window, RootWindow(display, screen), 0, 0, &top.screenX,
                        &top.screenY, &child);
  XSync(display, False);
  return top;
}

}  // namespace host
