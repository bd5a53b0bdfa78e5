/*
 * Stores a picture row after row in one vector and draws into it by plain index arithmetic. The
 * constructors make the vector exactly width times height words long, and every index computed
 * here relies on that. Area operations clip their rectangle once and then run unchecked, while
 * single-pixel operations test their own coordinates.
 */
#include "controls/PixelSurface.h"

namespace kit {

// The size uses the clamped members, which are declared before pixels_ and so initialised first; a
// width of -5 cast directly would become a huge count.
PixelSurface::PixelSurface(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

PixelSurface::PixelSurface(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels)) {
  // Pixels that do not match the size are replaced by black ones.
  if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
  }
}

std::uint32_t PixelSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // The row is widened before multiplying, so the index is not limited to int. At width 600, pixel
  // (2, 3) is word 1802.
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PixelSurface::setPixel(int x, int y, std::uint32_t word) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = word;
}

void PixelSurface::fill(const Rect& area, Rgb colour) {
  const Rect r = area.intersection(bounds());
  if (r.empty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    std::fill(row + r.left, row + r.right, colour.word());
  }
}

void PixelSurface::outline(const Rect& area, Rgb colour) {
  // Without this exit an area of zero width would still get a column from the left-edge fill
  // below.
  if (area.empty()) return;
  fill({area.left, area.top, area.right, area.top + 1}, colour);
  fill({area.left, area.bottom - 1, area.right, area.bottom}, colour);
  fill({area.left, area.top, area.left + 1, area.bottom}, colour);
  fill({area.right - 1, area.top, area.right, area.bottom}, colour);
}

void PixelSurface::copyFrom(const PixelSurface& source, const Rect& destination, Point sourceOffset,
                            bool transparent) {
  // The source region, placed over the destination, limits the copy as much as this surface.
  const Rect sourceInDestination =
      source.bounds().movedBy(destination.left - sourceOffset.x, destination.top - sourceOffset.y);
  const Rect r = destination.intersection(bounds()).intersection(sourceInDestination);
  // Converts a column of this surface to one of the source: with destination.left 10 and
  // sourceOffset.x 3, dx is -7 and column 10 reads source column 3.
  const int dx = sourceOffset.x - destination.left;
  const int dy = sourceOffset.y - destination.top;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* from =
        source.pixels_.data() + static_cast<std::size_t>(y + dy) * source.width_;
    std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = from[x + dx];
      if (!transparent || p != kTransparentWhite) to[x] = p;
    }
  }
}

void PixelSurface::blend(int x, int y, Rgb colour, int coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  std::uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  if (coverage >= 255) {
    p = colour.word();
    return;
  }
  // Integer mixing, rounded: the same pixels on every build.
  auto mix = [coverage](std::uint32_t under, std::uint32_t over) {
    // Coverage is 1 to 254 here, so the unsigned subtraction cannot wrap. Adding 127 rounds to
    // nearest: 10 over 0 at coverage 100 gives 1127 / 255 = 4, where plain division would give 3.
    return (under * static_cast<std::uint32_t>(255 - coverage) +
            over * static_cast<std::uint32_t>(coverage) + 127) /
           255;
  };
  const std::uint32_t r = mix(p >> 16 & 0xff, colour.r);
  const std::uint32_t g = mix(p >> 8 & 0xff, colour.g);
  const std::uint32_t b = mix(p & 0xff, colour.b);
  p = r << 16 | g << 8 | b;
}

}  // namespace kit
