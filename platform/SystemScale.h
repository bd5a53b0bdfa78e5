// The scale the system asks of the editor's window, as a factor of the 96 dots per inch of a
// 100 % screen. Windows: the DPI of the host's window (GetDpiForWindow, looked up at run time,
// so the plug-in still loads on Windows 7, where the screen's DPI is used instead); the
// host process's DPI awareness is only read, never changed. Linux: Xft.dpi of the display's X
// resources (96 is 100 %). 0 when the system says nothing usable.
// Linked with the child window library of the program (Win32, X11 or headless).
#pragma once

namespace platform {

double systemScaleFactor(void* parentWindow);

#if defined(__linux__)
// Linux: Xft.dpi read now, on a connection of its own (systemScaleFactor keeps its answer for
// five seconds).
double readXftScaleFactor();
#endif

// The factor of an Xft.dpi value in an X resource manager string ("Xft.dpi:\t144\n" gives
// 1.5); 0 when the string holds none or its value is not a number from 1 to 2400.
double xftScaleFactorOf(const char* resources);

}  // namespace platform
