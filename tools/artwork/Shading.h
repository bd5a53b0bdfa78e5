// Anti-aliased drawing by supersampling: a shape is a function that tells, for a point of
// the plane, whether it is covered and in which colour; each pixel averages a 4 × 4 grid of
// such points and is blended over what lies beneath by the share of covered points.
#pragma once

#include <cstdint>
#include <optional>

#include "tools/artwork/Canvas.h"

namespace artwork {

// A colour with fractional channels, for smooth shading before rounding to bytes.
struct Colour {
  double r = 0, g = 0, b = 0;
};
inline Colour colourOf(Rgb c) { return {double(c.r), double(c.g), double(c.b)}; }
inline Colour lerp(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour scaled(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb toRgb(Colour c);

constexpr int kSamplesPerAxis = 4;

// Renders `shape` (double x, double y) -> std::optional<Colour> over the pixels of `area`,
// in the canvas's own coordinates (pixel (i, j) spans [i, i + 1) × [j, j + 1)).
template <class Shape>
void renderShape(Canvas& canvas, const Rect& area, Shape shape) {
  constexpr int n = kSamplesPerAxis;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      Colour sum;
      int covered = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const std::optional<Colour> c = shape(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
          if (!c) continue;
          sum.r += c->r;
          sum.g += c->g;
          sum.b += c->b;
          ++covered;
        }
      if (covered == 0) continue;
      const Rgb average = toRgb(scaled(sum, 1.0 / covered));
      canvas.blend(x, y, average, double(covered) / (n * n));
    }
}

// Deterministic noise, the same on every machine: a hash of integer coordinates mapped to
// [-1, 1].
double noise(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

}  // namespace artwork
