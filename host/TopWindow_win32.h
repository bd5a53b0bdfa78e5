// The test host's own top-level Win32 window, in which a plug-in's window opens.
#pragma once

#include <windows.h>

namespace host {

// A popup of exactly `width` x `height` (its client area is the whole window) at the
// screen's top left corner, above other windows; null when the system gives none.
HWND openTopWindow(const char* title, int width, int height);
// Handles the thread's waiting messages (which also runs its timers).
void pumpMessages();

}  // namespace host
