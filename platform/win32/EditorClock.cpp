/*
 * Thin wrappers over the Win32 calls for time, sleeping and painting.
 */
#include "platform/EditorClock.h"

#include <windows.h>

namespace platform::editorclock {

std::uint32_t tickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

void dispatchWaitingPaint() {
  MSG message;
  // Handles at most one paint message, without waiting; posted input stays queued.
  if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace platform::editorclock
