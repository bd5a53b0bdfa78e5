/*
 * Gives the editor a millisecond tick and a sleep from the standard library.
 */
#include "platform/EditorClock.h"

#include <chrono>
#include <thread>

namespace platform::editorclock {

std::uint32_t tickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  // Keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void sleepMilliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void dispatchWaitingPaint() {}

}  // namespace platform::editorclock
