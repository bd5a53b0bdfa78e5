/*
 * Paints the brushed metal ground and the details set into it. brushMetal sets every pixel of the
 * canvas, so it has to come first; the bevels, screws and engraved letters then draw over what it
 * left, and engrave even reads the ground back to tint it.
 */
#include "tools/artwork/Metal.h"

#include <cmath>

#include "tools/artwork/Palette.h"
#include "tools/artwork/PixelFont.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

// Smoothly interpolated noise along a row, with features `length` pixels long.
double streak(int x, int row, double length, std::uint32_t seed) {
  // Noise is taken only at whole multiples of length and eased between them with a smoothstep
  // curve: at x = 12 and length 9, t is 1.33, so points 1 and 2 mix with weight 0.26 for the
  // second. Hashing the row too keeps neighbouring rows unrelated.
  const double t = x / length;
  const int i = static_cast<int>(std::floor(t));
  const double f = t - i, s = f * f * (3 - 2 * f);
  const double a = noise(static_cast<std::uint32_t>(i), row, seed);
  const double b = noise(static_cast<std::uint32_t>(i + 1), row, seed);
  return a + (b - a) * s;
}

}  // namespace

void brushMetal(Canvas& canvas) {
  const double w = canvas.width(), h = canvas.height();
  for (int y = 0; y < canvas.height(); ++y) {
    const double rowTone = noise(y, 0, 11) * 2.2;
    for (int x = 0; x < canvas.width(); ++x) {
      // Adds 5.5 in the top left corner and falls to nearly -5.5 at the bottom right.
      const double light = 7.0 * (0.5 - y / h) + 4.0 * (0.5 - x / w);
      const double grain =
          streak(x, y, 37.0, 12) * 3.2 + streak(x, y, 9.0, 13) * 1.6 + noise(x, y, 14) * 1.1;
      canvas.set(x, y, shade(palette::kMetal, (light + rowTone + grain) / 255.0 * 1.9));
    }
  }
}

void bevel(Canvas& canvas, const Rect& r, bool sunken) {
  const Rgb lit = palette::kMetalLight, dark = palette::kMetalShadow;
  const Rgb topLeft = sunken ? dark : lit, bottomRight = sunken ? lit : dark;
  canvas.horizontalLine(r.left, r.right - 1, r.top, topLeft);
  canvas.verticalLine(r.left, r.top, r.bottom - 1, topLeft);
  // These two lines start one pixel in, so the top right and bottom left corners keep the colour
  // of the first two.
  canvas.horizontalLine(r.left + 1, r.right - 1, r.bottom - 1, bottomRight);
  canvas.verticalLine(r.right - 1, r.top + 1, r.bottom - 1, bottomRight);
}

void drawScrew(Canvas& canvas, double cx, double cy) {
  constexpr double radius = 3.6;
  const Rect area{static_cast<int>(cx - 5), static_cast<int>(cy - 5), static_cast<int>(cx + 6),
                  static_cast<int>(cy + 6)};
  renderShape(canvas, area, [&](double x, double y) -> std::optional<Colour> {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > radius) return std::nullopt;
    // The slot runs from lower left to upper right; its upper wall is in shadow.
    const double across = (dx + dy) / std::sqrt(2.0);
    // Tested before the rim, so the slot cuts through it to the edge.
    if (std::abs(across) < 0.6) return Colour{70, 72, 76};
    const double facing = -(dx + dy) / (radius * std::sqrt(2.0));  // 1 at the top left
    if (d > radius - 0.9)
      return lerp(Colour{96, 98, 102}, Colour{230, 232, 234}, 0.5 + 0.5 * facing);
    const double level = 176 + 30 * facing;
    return Colour{level, level + 1, level + 3};
  });
}

void engrave(Canvas& canvas, int x, int y, const std::string& text, const pixelfont::Style& style) {
  // The lit edge is the glyphs' own shape moved one pixel down and right, under the ink.
  Canvas lit(pixelfont::width(text, style) + 1, pixelfont::height(style) + 1, kTransparent);
  // The ink here is only a marker; it must differ from kTransparent.
  pixelfont::draw(lit, 1, 1, text, Rgb{0, 0, 0}, style);
  for (int ly = 0; ly < lit.height(); ++ly)
    for (int lx = 0; lx < lit.width(); ++lx)
      if (lit.at(lx, ly) != kTransparent && canvas.inside(x + lx, y + ly))
        canvas.set(x + lx, y + ly, mix(canvas.at(x + lx, y + ly), palette::kMetalLight, 0.6));
  pixelfont::draw(canvas, x, y, text, palette::kMetalInk, style);
}

}  // namespace artwork
