#include "platform/linux/X11ErrorTrap.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// Errors arrive on whichever thread made the failing request, possibly while another thread
// registers: the handler reads only atomics.
constexpr int kSlots = 64;
struct Slot {
  std::atomic<Display*> display{nullptr};
  std::atomic<unsigned long> errors{0};
};
Slot slots[kSlots];
std::atomic<XErrorHandler> earlierHandler{nullptr};

// Registrations, installation and restoring.
std::mutex registry;
int registeredCount = 0;

// Set while this thread passes an error on: a handler that was installed after ours was left
// behind it and that passes errors on to ours would otherwise bring the error back for ever.
thread_local bool passingOn = false;

int sharedHandler(Display* display, XErrorEvent* event) {
  for (Slot& slot : slots) {
    if (slot.display.load(std::memory_order_acquire) == display) {
      slot.errors.fetch_add(1, std::memory_order_relaxed);
      return 0;
    }
  }
  const XErrorHandler earlier = earlierHandler.load(std::memory_order_acquire);
  if (passingOn || earlier == nullptr) return 0;
  passingOn = true;
  const int result = earlier(display, event);
  passingOn = false;
  return result;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) {
  std::lock_guard<std::mutex> lock(registry);
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].display.load(std::memory_order_relaxed) == nullptr) {
      slots[i].errors.store(0, std::memory_order_relaxed);
      slots[i].display.store(display, std::memory_order_release);
      slot_ = i;
      break;
    }
  }
  if (slot_ < 0) return;
  if (registeredCount++ == 0) {
    // XSetErrorHandler answers Xlib's default handler when none was set.
    const XErrorHandler earlier = XSetErrorHandler(&sharedHandler);
    if (earlier != &sharedHandler) earlierHandler.store(earlier, std::memory_order_release);
  }
}

X11ErrorTrap::~X11ErrorTrap() {
  if (slot_ < 0) return;
  std::lock_guard<std::mutex> lock(registry);
  slots[slot_].display.store(nullptr, std::memory_order_release);
  if (--registeredCount == 0) {
    const XErrorHandler current = XSetErrorHandler(earlierHandler.load(std::memory_order_relaxed));
    // Someone installed theirs after ours: theirs stays, and ours, which it may pass errors
    // on to, keeps passing foreign ones to the earlier handler.
    if (current != &sharedHandler) XSetErrorHandler(current);
  }
}

unsigned long X11ErrorTrap::errors() const {
  return slot_ >= 0 ? slots[slot_].errors.load(std::memory_order_relaxed) : 0;
}

}  // namespace platform
