// The idle schedule of a mouse-tracking loop on a millisecond clock that wraps at 2^32.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/TrackingIdle.h"

namespace gw {
namespace {

TEST(TrackingIdleTest, TickBeforeReadsTheWrappingDifference) {
  const struct {
    std::uint32_t a, b;
    bool before;
  } cases[] = {
      {5, 5, false},
      {5, 6, true},
      {6, 5, false},
      {0xffffffffu, 0, true},  // across the wrap
      {0, 0xffffffffu, false},
      {0xfffffff0u, 10, true},
      {10, 0xfffffff0u, false},
      {0, 0x80000000u, true},  // half the clock ahead still counts as later
      {0, 0x80000001u, false},
  };
  for (const auto& c : cases) EXPECT_EQ(tickBefore(c.a, c.b), c.before) << c.a << " " << c.b;
}

// The ticks, relative to `start`, at which a tracking loop idles during `milliseconds`, each
// pass taking `passCost` ms besides its sleeps; the schedule is made at `start`. At most
// 20000 passes, so a schedule that never sleeps ends too.
std::vector<std::uint32_t> idleTimes(std::uint32_t start, std::uint32_t milliseconds,
                                     std::uint32_t passCost) {
  TrackingIdleSchedule schedule(start);
  std::uint32_t clock = start;
  std::vector<std::uint32_t> idles;
  for (int pass = 0; pass < 20000 && clock - start < milliseconds; ++pass) {
    std::uint32_t now = clock;
    if (schedule.passIdles(now, [&] { clock += TrackingIdleSchedule::kSleepMilliseconds; }))
      idles.push_back(now - start);
    clock += passCost;
  }
  return idles;
}

// A drag across the wrap of the tick count idles exactly as a drag anywhere else: the first
// pass at once, then about every 50 ms, never stalling and never idling on every pass.
TEST(TrackingIdleTest, IdlesAtTheSamePaceAcrossTheWrap) {
  for (std::uint32_t passCost : {0u, 1u, 7u}) {
    const std::vector<std::uint32_t> far = idleTimes(1000, 10000, passCost);
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(far.front(), 0u);
    for (std::size_t i = 1; i < far.size(); ++i) {
      EXPECT_GE(far[i] - far[i - 1], 46u) << passCost;
      EXPECT_LE(far[i] - far[i - 1], 60u) << passCost;
    }
    for (std::uint32_t start :
         {0xffffffffu - 5000u, 0xffffffffu - 120u, 0xffffffffu - 30u, 0xffffffffu}) {
      EXPECT_EQ(idleTimes(start, 10000, passCost), far) << start << " " << passCost;
    }
  }
}

}  // namespace
}  // namespace gw
