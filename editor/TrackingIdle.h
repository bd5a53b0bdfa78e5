// When the editor idles while a control tracks the mouse: a tracking loop turns about every
// 4 ms and idles about every 46 to 50 ms. Times are ticks of a millisecond clock that wraps
// at 2^32 (the Windows tick count wraps after 49.7 days), compared by their wrapping
// difference, so a drag across the wrap idles at the same pace as any other.
#pragma once

#include <cstdint>

namespace gw {

// Whether tick `a` comes before tick `b`: b lies 1 to 2^31 ms after a, modulo 2^32.
constexpr bool tickBefore(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>(b - a - 1u) < 0x80000000u;
}

class TrackingIdleSchedule {
 public:
  static constexpr unsigned kSleepMilliseconds = 4;

  // The first pass idles at once.
  explicit TrackingIdleSchedule(std::uint32_t now) : nextIdleTicks_(now) {}

  // One pass of a tracking loop at tick `now`. A pass before the next idle time first calls
  // `sleep` (which sleeps kSleepMilliseconds) and moves `now` on by as much; it idles when it
  // is then no more than 50 ms before that time. Answers whether the pass idles; if it does,
  // the next idle time is 100 ms after `now`.
  template <typename Sleep>
  bool passIdles(std::uint32_t& now, Sleep&& sleep) {
    if (tickBefore(now, nextIdleTicks_)) {
      sleep();
      now += kSleepMilliseconds;
      if (tickBefore(now, nextIdleTicks_ - 50)) return false;
    }
    nextIdleTicks_ = now + 100;
    return true;
  }

 private:
  std::uint32_t nextIdleTicks_;
};

}  // namespace gw
