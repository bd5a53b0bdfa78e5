/*
 * Opens a bare popup window and drains the calling thread's message queue, which the caller must
 * do repeatedly to keep the window alive.
 */
#include "host/TopWindow_win32.h"

namespace host {

namespace {
const char kClassName[] = "GatewrightHostWindow";
}

HWND openTopWindow(const char* title, int width, int height) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  // Registered on the first call only; later windows find the class already there.
  if (!GetClassInfoA(instance, kClassName, &wc)) {
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(WS_EX_TOPMOST, kClassName, title, WS_POPUP | WS_VISIBLE, 0, 0, width,
                         height, nullptr, nullptr, instance, nullptr);
}

void pumpMessages() {
  MSG message;
  // Returns once the queue is empty, without waiting.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace host
