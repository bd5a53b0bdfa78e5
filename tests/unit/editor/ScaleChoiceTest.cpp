// Which scale the editor opens at, from the user's choice, the host's call and the system,
// with every kind of nonsense a host or a system may give; and the system's own answers.
#include <gtest/gtest.h>

#include <limits>

#include "editor/ScaleChoice.h"
#include "platform/SystemScale.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// NaN compares false with every number, so a check that only rejects values below or above a bound
// would let it through.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A source that is zero, negative, NaN or infinite is skipped and the next one asked; with none
// left the answer is 100. A finite positive factor is clamped instead, so 1e12 gives 200. The
// user's percent must match an offered scale exactly: 130 is dropped rather than rounded to 125,
// and the system's 1.5 then gives 150.
TEST(ScaleChoice, UserThenHostThenSystemEachRoundedToAnOfferedScale) {
  const struct {
    const char* name;
    // In order: the user's choice in percent, 0 for Auto, then the host's and the system's
    // factors, where 1.0 means 100 %.
    gw::ScaleSources sources;
    int percent;
  } cases[] = {
      {"nothing known", {0, 0.0, 0.0}, 100},
      {"the system's 144 dpi", {0, 0.0, 1.5}, 150},
      {"the host before the system", {0, 2.0, 1.5}, 200},
      {"the user before the host", {125, 2.0, 1.5}, 125},
      {"the user's 100 % is a choice too", {100, 2.0, 2.0}, 100},
      {"a host's 1.3 rounds to 125 %", {0, 1.3, 0.0}, 125},
      {"a host's 1.125 goes to the larger", {0, 1.125, 0.0}, 125},
      {"a host's 0 is no scale", {0, 0.0, 1.75}, 175},
      {"a negative host scale is none", {0, -2.0, 1.75}, 175},
      {"a NaN host scale is none", {0, kNan, 1.75}, 175},
      {"an infinite host scale is none", {0, kInf, 1.75}, 175},
      {"a huge host scale is 200 %", {0, 1e12, 1.0}, 200},
      {"an absurdly small host scale is 100 %", {0, 1e-12, 2.0}, 100},
      {"a NaN system scale is none", {0, 0.0, kNan}, 100},
      {"a user choice that is not offered is Auto", {130, 0.0, 1.5}, 150},
      {"a negative user choice is Auto", {-100, 1.75, 0.0}, 175},
  };
  for (const auto& c : cases) EXPECT_EQ(gw::chooseScale(c.sources), c.percent) << c.name;
}

// The factor is the dpi divided by 96, so 144 gives 1.5. The key must match from the start of its
// line and the whole value must be a plausible number, which rules out 96x and 1e9.
TEST(SystemScale, XftDpiOfTheResourceString) {
  const struct {
    const char* resources;
    // 0.0 means no usable dpi, which chooseScale treats as no system scale.
    double factor;
  } cases[] = {
      {"Xft.dpi:\t96\n", 1.0},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
      {"Xft.dpi: 192", 2.0},
      {"Xft.dpi:\t120.5\n", 120.5 / 96},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 2.0},  // the last one wins
      {"", 0.0},
      {"Xft.hinting:\t1\n", 0.0},
      {"Xft.dpi:\n", 0.0},
      {"Xft.dpi:\tlarge\n", 0.0},
      {"Xft.dpi:\t-96\n", 0.0},
      {"Xft.dpi:\t0\n", 0.0},
      {"Xft.dpi:\tnan\n", 0.0},
      {"Xft.dpi:\t1e9\n", 0.0},
      {"Xft.dpi:\t96x\n", 0.0},
      {"XXft.dpi:\t96\n", 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(platform::xftScaleFactorOf(c.resources), c.factor) << c.resources;
  EXPECT_EQ(platform::xftScaleFactorOf(nullptr), 0.0);
}

TEST(SystemScale, HeadlessHostSaysWhatTheTestSets) {
  platform::headless::HeadlessHost host;
  EXPECT_EQ(platform::systemScaleFactor(host.parentHandle()), 1.0);
  host.setSystemScaleFactor(1.75);
  EXPECT_EQ(platform::systemScaleFactor(host.parentHandle()), 1.75);
  // Without a parent window the scale is unknown, even though the host was just set to 1.75.
  EXPECT_EQ(platform::systemScaleFactor(nullptr), 0.0);
}

}  // namespace
