#include "platform/IdleTimer.h"

namespace platform {

// No timer of our own: the host's timer support drives the editor.
bool IdleTimer::start(std::uint32_t, Callback, void*) { return false; }
void IdleTimer::stop() { id_ = 0; }

}  // namespace platform
