// Reads a 24-bit bottom-up BMP file with its header fields, as the artwork tests inspect it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace artworktest {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct BmpImage {
  std::vector<std::uint8_t> bytes;  // the whole file
  // Header fields, by name of the Windows structures.
  std::uint32_t bfSize = 0, bfOffBits = 0, biSize = 0, biCompression = 0, biSizeImage = 0,
                biClrUsed = 0;
  std::int32_t biWidth = 0, biHeight = 0;
  std::uint16_t bfType = 0, bfReserved1 = 0, bfReserved2 = 0, biPlanes = 0, biBitCount = 0;

  int width() const { return biWidth; }
  int height() const { return biHeight < 0 ? -biHeight : biHeight; }
  std::size_t stride() const {
    return (static_cast<std::size_t>(width()) * 3 + 3) & ~std::size_t(3);
  }
  // Pixel (x, y) with y counted from the top, as the picture is seen.
  Rgb at(int x, int y) const;
};

std::vector<std::uint8_t> readFile(const std::string& path);
// None when the file is missing or shorter than its two headers.
std::optional<BmpImage> readBmp(const std::string& path);

}  // namespace artworktest
