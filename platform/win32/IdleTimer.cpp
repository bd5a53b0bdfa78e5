#include "platform/IdleTimer.h"

#include <windows.h>

#include <array>

namespace platform {
namespace {

// Thread timers carry no context: their ids find it here. Started and stopped on the GUI
// thread, whose message loop also calls them, so nothing here runs concurrently.
struct Slot {
  UINT_PTR id = 0;
  IdleTimer::Callback callback = nullptr;
  void* context = nullptr;
};
std::array<Slot, 64> slots;

void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
  for (const Slot& s : slots)
    if (s.id == id && s.callback) s.callback(s.context);
}

}  // namespace

bool IdleTimer::start(std::uint32_t periodMs, Callback callback, void* context) {
  stop();
  for (Slot& s : slots) {
    if (s.id != 0) continue;
    const UINT_PTR id = SetTimer(nullptr, 0, periodMs, onTimer);
    if (id == 0) return false;
    s = {id, callback, context};
    id_ = id;
    return true;
  }
  return false;
}

void IdleTimer::stop() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  for (Slot& s : slots)
    if (s.id == id_) s = {};
  id_ = 0;
}

}  // namespace platform
