/*
 * Checks bitmap copies, fills and outlines on small in-memory surfaces, without a frame or window.
 * Each surface starts in one known colour, the operation runs, and the pixels are compared with
 * values worked out from the coordinates.
 */
#include <gtest/gtest.h>

#include "FixtureArt.h"
#include "controls/KitBitmap.h"
#include "controls/PixelSurface.h"

namespace {

// Differs from the colours drawn in these tests, so a pixel still holding it was not touched.
constexpr std::uint32_t kUnder = 0x0a0b0cu;

TEST(Drawing, TransparentCopyKeepsWhatLiesUnderWhite) {
  kit::KitBitmap* toggle = new kit::KitBitmap(fixture::kToggle);
  kit::PixelSurface opaque(10, 10, kUnder);
  kit::PixelSurface transparent(10, 10, kUnder);
  // The whole bitmap at (2, 1).
  toggle->draw(opaque, {2, 1, 8, 9}, {0, 0}, false);
  toggle->draw(transparent, {2, 1, 8, 9}, {0, 0}, true);
  // The toggle bitmap is white at its first and last pixel, (0, 0) and (5, 7), which land on (2,
  // 1) and (7, 8).
  EXPECT_EQ(opaque.pixel(2, 1), fixture::kWhite);
  EXPECT_EQ(transparent.pixel(2, 1), kUnder);
  EXPECT_EQ(opaque.pixel(7, 8), fixture::kWhite);
  EXPECT_EQ(transparent.pixel(7, 8), kUnder);
  for (int y = 1; y < 9; ++y) {
    for (int x = 2; x < 8; ++x) {
      const bool white = (x == 2 && y == 1) || (x == 7 && y == 8);
      if (white) continue;
      // The top four bitmap rows are the off picture; drawn from row 1, they end at row 4.
      const std::uint32_t expected = y < 5 ? fixture::kToggleOff : fixture::kToggleOn;
      ASSERT_EQ(opaque.pixel(x, y), expected) << x << "," << y;
      ASSERT_EQ(transparent.pixel(x, y), expected) << x << "," << y;
    }
  }
  // Nothing outside the destination.
  EXPECT_EQ(opaque.pixel(1, 1), kUnder);
  EXPECT_EQ(opaque.pixel(8, 4), kUnder);
  EXPECT_EQ(opaque.pixel(4, 9), kUnder);
  toggle->release();
}

TEST(Drawing, CopiesAreClippedToTheTargetAndTheSource) {
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  const struct {
    const char* what;
    kit::Rect destination;
    kit::Point offset;
  } cases[] = {
      {"inside", {3, 4, 9, 8}, {10, 20}},
      {"past the target's left and top", {-3, -2, 5, 6}, {0, 0}},
      {"past the target's right and bottom", {12, 12, 30, 30}, {5, 5}},
      {"past the source's right and bottom", {0, 0, 16, 16}, {40, 56}},
      {"negative source offset", {0, 0, 16, 16}, {-4, -3}},
  };
  for (const auto& c : cases) {
    kit::PixelSurface target(16, 16, kUnder);
    background->draw(target, c.destination, c.offset, false);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Clipping must not shift the picture. With the destination at (-3, -2), target (0, 0)
        // shows source (3, 2). With offset (-4, -3), source (0, 0) appears at target (4, 3), and
        // what precedes it stays untouched.
        const int sx = x - c.destination.left + c.offset.x;
        const int sy = y - c.destination.top + c.offset.y;
        const bool inDestination = c.destination.contains({x, y});
        const bool inSource = sx >= 0 && sy >= 0 && sx < 48 && sy < 64;
        const std::uint32_t expected =
            inDestination && inSource ? fixture::backgroundPixel(sx, sy) : kUnder;
        ASSERT_EQ(target.pixel(x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
  }
  background->release();
}

TEST(Drawing, FillsAndOutlinesStayInsideTheirRectangle) {
  kit::PixelSurface s(8, 6, kUnder);
  s.fill({1, 1, 7, 5}, {1, 2, 3});
  // Drawn after the fill, so the outline replaces its outermost pixels.
  s.outline({1, 1, 7, 5}, {9, 8, 7});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
      const bool edge = inside && (x == 1 || x == 6 || y == 1 || y == 4);
      const std::uint32_t expected = !inside ? kUnder : edge ? 0x090807u : 0x010203u;
      ASSERT_EQ(s.pixel(x, y), expected) << x << "," << y;
    }
  }
  // Rectangles reaching out of the surface are cut, never wrapped.
  s.fill({-5, -5, 2, 2}, {0, 0, 0});
  // Only the left and top edges of this outline reach the surface, at column 6 and row 4.
  s.outline({6, 4, 20, 20}, {0, 0, 0});
  EXPECT_EQ(s.pixel(1, 1), 0u);
  EXPECT_EQ(s.pixel(2, 2), 0x010203u);
  EXPECT_EQ(s.pixel(6, 4), 0u);
  EXPECT_EQ(s.pixel(5, 4), 0x090807u);
  // Stored row by row, x = -1 in row 1 would wrap round to this pixel.
  EXPECT_EQ(s.pixel(7, 0), kUnder);
}

}  // namespace
