// The few system services the editor's mouse-tracking idle needs: a millisecond tick count
// (Windows: the system tick count; elsewhere a steady clock), a short sleep, and on Windows
// the dispatch of a paint message waiting for the thread.
#pragma once

#include <cstdint>

namespace platform::editorclock {

// Milliseconds, wrapping at 2^32 like the Windows tick count.
std::uint32_t tickCount();
void sleepMilliseconds(unsigned milliseconds);
// Windows: removes a WM_PAINT message waiting for this thread, if there is one, and
// dispatches it. Elsewhere nothing: the X11 window handles its paint requests in the idle.
void dispatchWaitingPaint();

}  // namespace platform::editorclock
