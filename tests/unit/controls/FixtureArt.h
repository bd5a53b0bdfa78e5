// The test bitmaps (fixtures/, written by fixtures/make_fixtures.py) by resource id, and the
// colours they hold, so tests can tell which part of a bitmap was drawn where.
#pragma once

#include <cstdint>

namespace fixture {

constexpr int kKnobStrip = 101;         // 3 x 4340: 140 frames of 31 rows
constexpr int kSliderHandle = 102;      // 5 x 79: 38 white rows, a dark line, a 40-row bar
constexpr int kBackground = 103;        // 48 x 64
constexpr int kToggle = 104;            // 6 x 8: off above on
constexpr int kMomentary = 105;         // 7 x 12: 2 black rows, released 5 rows, pressed 5 rows
constexpr int kSplash = 106;            // 20 x 12
constexpr int kSmallHandle = 107;       // 4 x 12
constexpr int kPatternPng = 108;        // 40 x 30 PNG, zlib level 9 (dynamic codes)
constexpr int kPatternStoredPng = 109;  // the same picture in stored blocks
constexpr int kMissing = 999;

constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t kWhite = rgb(255, 255, 255);

// Column 0 of every knob frame is white; columns 1 and 2 name the frame and the row.
constexpr std::uint32_t knobPixel(int frame, int row, int column) {
  return column == 0 ? kWhite : rgb(frame, row * 8, 0x40 + column);
}
constexpr std::uint32_t kSliderLine = rgb(83, 92, 87);
constexpr std::uint32_t kSliderBar = rgb(134, 150, 142);
constexpr std::uint32_t backgroundPixel(int x, int y) { return rgb(x * 5, y * 4, 200); }
constexpr std::uint32_t kToggleOff = rgb(200, 40, 40);
constexpr std::uint32_t kToggleOn = rgb(40, 200, 40);
constexpr std::uint32_t kMomentaryReleased = rgb(10, 20, 30);
constexpr std::uint32_t kMomentaryPressed = rgb(30, 20, 10);
constexpr std::uint32_t splashPixel(int x, int y) { return rgb(100 + x, 50 + y, 0); }
constexpr std::uint32_t smallHandlePixel(int y) { return rgb(0, 0, 255 - y); }
constexpr std::uint32_t pngPixel(int x, int y) { return rgb(x * 6, y * 8, (x * y) % 256); }

}  // namespace fixture
