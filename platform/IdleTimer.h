// A periodic call on the thread that starts it, for an editor whose host drives no idle of
// its own: on Windows a timer of the thread's message loop; elsewhere there is none (the
// host's timers drive the editor there), and start answers false.
#pragma once

#include <cstdint>

namespace platform {

class IdleTimer {
 public:
  using Callback = void (*)(void* context);
  IdleTimer() = default;
  ~IdleTimer() { stop(); }
  IdleTimer(const IdleTimer&) = delete;
  IdleTimer& operator=(const IdleTimer&) = delete;

  // Calls `callback(context)` every `periodMs` from the thread's message loop until stop();
  // a second start restarts it. False where there is no such timer.
  bool start(std::uint32_t periodMs, Callback callback, void* context);
  void stop();
  bool running() const { return id_ != 0; }

 private:
  std::uintptr_t id_ = 0;
};

}  // namespace platform
