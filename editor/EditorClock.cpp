/*
 * Provides ticks, sleep and paint dispatch through Win32 calls on Windows and the C++ standard
 * library elsewhere, chosen at compile time.
 */
#include "editor/EditorClock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

namespace gw::editorclock {

#if defined(_WIN32)

std::uint32_t tickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

void dispatchWaitingPaint() {
  MSG message;
  // Does not wait when no paint message is queued, and handles at most one per call.
  if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

#else

std::uint32_t tickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, which produces the wrap.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void sleepMilliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void dispatchWaitingPaint() {}

#endif

}  // namespace gw::editorclock
