// The system's scale on Linux: Xft.dpi of the X resources, read on a display connection of
// its own (the host's is not ours to use), which is closed again at once. A host makes many
// instances at once (and tests make thousands): the answer is kept for a few seconds, so
// they do not each connect to the X server.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>

#include "platform/SystemScale.h"

namespace platform {

double readXftScaleFactor() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0.0;
  const double factor = xftScaleFactorOf(XResourceManagerString(display));
  XCloseDisplay(display);
  return factor;
}

double systemScaleFactor(void*) {
  using Clock = std::chrono::steady_clock;
  static std::atomic<double> kept{0.0};
  static std::atomic<Clock::rep> keptUntil{0};
  const Clock::rep now = Clock::now().time_since_epoch().count();
  if (now < keptUntil.load(std::memory_order_acquire)) return kept.load(std::memory_order_relaxed);
  const double factor = readXftScaleFactor();
  kept.store(factor, std::memory_order_relaxed);
  keptUntil.store(
      now + std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(5)).count(),
      std::memory_order_release);
  return factor;
}

}  // namespace platform
