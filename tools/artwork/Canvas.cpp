/*
 * Keeps a picture as one row-by-row pixel vector and builds its drawing operations on a single
 * clipped write. Fills, lines, blends and copies end in set, which drops coordinates outside the
 * picture, so shapes may overhang the edge. Reading through at has no such check, which is why
 * blend and paste test inside first.
 */
#include "tools/artwork/Canvas.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {
std::uint8_t channel(double v) {
  // Clamping comes before the cast, which would otherwise wrap: 300 becomes 255, not 44.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
  return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
          channel(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, double amount) {
  // The sign picks the target and the size the distance: a channel of 100 with amount -0.25 goes a
  // quarter of the way to black, 75.
  return amount >= 0 ? mix(c, Rgb{255, 255, 255}, amount) : mix(c, Rgb{0, 0, 0}, -amount);
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::set(int x, int y, Rgb c) {
  if (inside(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::blend(int x, int y, Rgb c, double alpha) {
  if (!inside(x, y) || alpha <= 0) return;
  set(x, y, alpha >= 1 ? c : mix(at(x, y), c, alpha));
}

void Canvas::fill(const Rect& r, Rgb c) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) set(x, y, c);
}

void Canvas::horizontalLine(int x0, int x1, int y, Rgb c) {
  for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::verticalLine(int x, int y0, int y1, Rgb c) {
  for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Canvas::outline(const Rect& r, Rgb c) {
  horizontalLine(r.left, r.right - 1, r.top, c);
  horizontalLine(r.left, r.right - 1, r.bottom - 1, c);
  verticalLine(r.left, r.top, r.bottom - 1, c);
  verticalLine(r.right - 1, r.top, r.bottom - 1, c);
}

void Canvas::paste(const Canvas& src, int x, int y) {
  paste(src, Rect{0, 0, src.width(), src.height()}, x, y, false);
}

void Canvas::paste(const Canvas& src, const Rect& from, int x, int y, bool transparent) {
  for (int sy = from.top; sy < from.bottom; ++sy)
    for (int sx = from.left; sx < from.right; ++sx) {
      if (!src.inside(sx, sy)) continue;
      const Rgb c = src.at(sx, sy);
      if (transparent && c == kTransparent) continue;
      set(x + sx - from.left, y + sy - from.top, c);
    }
}

Canvas Canvas::crop(const Rect& r) const {
  // Parts of r outside this picture stay black, since paste skips them. The copy is opaque so that
  // white pixels are carried over instead of being left black.
  Canvas out(r.width(), r.height(), Rgb{});
  out.paste(*this, r, 0, 0, false);
  return out;
}

}  // namespace artwork
