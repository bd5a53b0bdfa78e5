// The editor's scale: the layout is kept in units of the 100 % window, and a scale turns a
// layout coordinate into a window pixel by rounding it half up. Rectangles are scaled by
// their edges, not by their sizes, so two rectangles that touch in the layout touch at every
// scale, and a pixel maps back to the one layout unit whose scaled span holds it.
#pragma once

#include <array>

#include "controls/Geometry.h"

namespace kit {

class Scale {
 public:
  // Percent of the 100 % window; anything outside 100..200 becomes the nearest end.
  constexpr Scale() = default;
  constexpr explicit Scale(int percent)
      : percent_(percent < kMinimum   ? kMinimum
                 : percent > kMaximum ? kMaximum
                                      : percent) {}

  constexpr int percent() const { return percent_; }
  constexpr double factor() const { return percent_ / 100.0; }

  // A layout coordinate in window pixels: v × percent / 100, rounded half up.
  constexpr int edge(int v) const { return floorDivide(v * percent_ + 50, 100); }
  constexpr Point point(Point p) const { return {edge(p.x), edge(p.y)}; }
  constexpr Rect rect(const Rect& r) const {
    return {edge(r.left), edge(r.top), edge(r.right), edge(r.bottom)};
  }
  // A length that does not sit at a place (a travel, a line's width): the distance between
  // the scaled edges of a span starting at 0.
  constexpr int length(int v) const { return edge(v); }

  // The layout coordinate whose scaled span [edge(v), edge(v + 1)) holds the pixel.
  constexpr int toLayout(int pixel) const { return floorDivide(100 * pixel + 49, percent_); }
  constexpr Point toLayout(Point p) const { return {toLayout(p.x), toLayout(p.y)}; }

  constexpr bool operator==(const Scale& o) const { return percent_ == o.percent_; }
  constexpr bool operator!=(const Scale& o) const { return percent_ != o.percent_; }

  static constexpr int kMinimum = 100;
  static constexpr int kMaximum = 200;

 private:
  static constexpr int floorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  int percent_ = 100;
};

// The scales the editor offers, smallest first.
constexpr std::array<int, 5> kOfferedScales = {100, 125, 150, 175, 200};

// The offered scale nearest to a factor a host or the system gives (1.0 is 100 %); ties go
// to the larger scale. A factor that is not a finite positive number gives 100 %.
int nearestOfferedScale(double factor);

}  // namespace kit
