// The system's scale on Windows: the DPI of the host's window. GetDpiForWindow exists from
// Windows 10 (1607) on and is looked up at run time, so the plug-in still loads on Windows 7;
// there, and for a window it cannot tell, the screen's DPI is used. Nothing here changes the
// process's DPI awareness.
#include <windows.h>

#include "platform/SystemScale.h"

namespace platform {

double systemScaleFactor(void* parentWindow) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  UINT dpi = 0;
  if (HMODULE user32 = GetModuleHandleA("user32.dll")) {
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && parentWindow != nullptr)
      dpi = getDpiForWindow(static_cast<HWND>(parentWindow));
  }
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
      dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
      ReleaseDC(nullptr, screen);
    }
  }
  return dpi > 0 && dpi <= 2400 ? dpi / 96.0 : 0.0;
}

}  // namespace platform
