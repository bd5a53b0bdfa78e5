// An RGB picture in memory with the few drawing operations the artwork needs.
#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The colour the editor's controls treat as "not drawn".
constexpr Rgb kTransparent{255, 255, 255};

// Linear blend: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
// Brighter (amount > 0) or darker (amount < 0) by a fraction of the way to white or black.
Rgb shade(Rgb c, double amount);

// Right and bottom exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Drawing outside the picture is clipped silently.
  void set(int x, int y, Rgb c);
  void blend(int x, int y, Rgb c, double alpha);

  void fill(const Rect& r, Rgb c);
  void horizontalLine(int x0, int x1, int y, Rgb c);  // x1 inclusive
  void verticalLine(int x, int y0, int y1, Rgb c);    // y1 inclusive
  // 1-pixel outline just inside r.
  void outline(const Rect& r, Rgb c);

  // Copies src (or its region `from`) with its top left at (x, y); the transparent copy
  // leaves the pixels under pure white alone, as the editor's controls do.
  void paste(const Canvas& src, int x, int y);
  void paste(const Canvas& src, const Rect& from, int x, int y, bool transparent);
  Canvas crop(const Rect& r) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace artwork
