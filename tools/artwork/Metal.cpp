/*
 * Paints the metal ground and the details on it, each directly into the caller's canvas.
 * brushMetal sets every pixel without reading what was there, so it has to run before bevels,
 * screws and engraving. Those take their light from the top left too, which keeps raised and
 * sunken parts consistent with the ground.
 */
#include "tools/artwork/Metal.h"

#include <cmath>

#include "tools/artwork/Palette.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

// Smoothly interpolated noise along a row, with features `length` pixels long.
double streak(int x, int row, double length, std::uint32_t seed) {
  const double t = x / length;
  const int i = static_cast<int>(std::floor(t));
  // The easing is flat at both ends, so neighbouring spans join without a crease. With length 37,
  // x = 55.5 gives i = 1, f = 0.5 and a value halfway between a and b.
  const double f = t - i, s = f * f * (3 - 2 * f);
  const double a = noise(static_cast<std::uint32_t>(i), row, seed);
  const double b = noise(static_cast<std::uint32_t>(i + 1), row, seed);
  return a + (b - a) * s;
}

}  // namespace

void brushMetal(Canvas& canvas, const Art& art) {
  const double w = canvas.width(), h = canvas.height();
  for (int y = 0; y < canvas.height(); ++y) {
    const double rowTone = noise(y, 0, 11) * 2.2;
    for (int x = 0; x < canvas.width(); ++x) {
      // Falls from 5.5 at the top left corner to nearly -5.5 at the bottom right.
      const double light = 7.0 * (0.5 - y / h) + 4.0 * (0.5 - x / w);
      const double grain = streak(x, y, 37.0 * art.s(), 12) * 3.2 +
                           streak(x, y, 9.0 * art.s(), 13) * 1.6 + noise(x, y, 14) * 1.1;
      canvas.set(x, y, shade(palette::kMetal, (light + rowTone + grain) / 255.0 * 1.9));
    }
  }
}

void bevel(Canvas& canvas, const Art& art, const Rect& r, bool sunken) {
  const Rgb lit = palette::kMetalLight, dark = palette::kMetalShadow;
  const Rgb topLeft = sunken ? dark : lit, bottomRight = sunken ? lit : dark;
  for (int i = 0; i < art.line(); ++i) {
    canvas.horizontalLine(r.left + i, r.right - 1 - i, r.top + i, topLeft);
    canvas.verticalLine(r.left + i, r.top + i, r.bottom - 1 - i, topLeft);
  }
  // Drawn second and starting one pixel further in, so the bottom right corner takes this colour
  // while the top right and bottom left corners keep the other, mitred diagonally when the line is
  // thicker.
  for (int i = 0; i < art.line(); ++i) {
    canvas.horizontalLine(r.left + 1 + i, r.right - 1 - i, r.bottom - 1 - i, bottomRight);
    canvas.verticalLine(r.right - 1 - i, r.top + 1 + i, r.bottom - 1 - i, bottomRight);
  }
}

void drawScrew(Canvas& canvas, const Art& art, double cx, double cy) {
  const double s = art.s(), radius = 3.6 * s;
  const Rect area{static_cast<int>(cx - 5 * s), static_cast<int>(cy - 5 * s),
                  static_cast<int>(cx + 6 * s), static_cast<int>(cy + 6 * s)};
  renderShape(canvas, area, [&](double x, double y) -> std::optional<Colour> {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > radius) return std::nullopt;
    // The slot runs from lower left to upper right; its upper wall is in shadow.
    const double across = (dx + dy) / std::sqrt(2.0);
    if (std::abs(across) < 0.6 * s) return Colour{70, 72, 76};
    // Dividing by the radius, not by d, makes this grow evenly from 0 at the centre and avoids a
    // division by zero there.
    const double facing = -(dx + dy) / (radius * std::sqrt(2.0));  // 1 at the top left
    if (d > radius - 0.9 * s)
      return lerp(Colour{96, 98, 102}, Colour{230, 232, 234}, 0.5 + 0.5 * facing);
    // The flat face ends at 2.7 of the 3.6 radius, so facing stays within 0.75 and the level
    // between 153.5 and 198.5.
    const double level = 176 + 30 * facing;
    return Colour{level, level + 1, level + 3};
  });
}

void engrave(Canvas& canvas, const Art& art, int x, int y, const std::string& text,
             const Lettering& style) {
  // The lit edge is the glyphs' own shape moved one line down and right, under the ink.
  const int offset = art.line();
  // The lit copy goes first, so the opaque ink covers their overlap.
  drawLettering(canvas, art, x + offset, y + offset, text, palette::kMetalLight, style, 0.6);
  drawLettering(canvas, art, x, y, text, palette::kMetalInk, style);
}

}  // namespace artwork
