// A software picture of 0x00RRGGBB pixels, rows top to bottom: the frame's window contents,
// a bitmap's image and the slider's off-screen image are all surfaces. Every operation is
// clipped to the surface; nothing is drawn outside it.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/Geometry.h"

namespace kit {

class PixelSurface {
 public:
  PixelSurface() = default;
  // Negative sizes give an empty surface.
  PixelSurface(int width, int height, std::uint32_t fill = 0);
  PixelSurface(int width, int height, std::vector<std::uint32_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // 0 outside the surface.
  std::uint32_t pixel(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t word);

  void fill(const Rect& area, Rgb colour);
  // A one-pixel line along the inside of `area`.
  void outline(const Rect& area, Rgb colour);
  // Copies the region of `source` of destination's size at `sourceOffset` into `destination`.
  // Transparent copies leave the pixels under pure white unchanged. Parts of the region
  // outside the source are not drawn.
  void copyFrom(const PixelSurface& source, const Rect& destination, Point sourceOffset,
                bool transparent);
  // Mixes `colour` into a pixel by `coverage` (0 nothing, 255 all).
  void blend(int x, int y, Rgb colour, int coverage);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace kit
