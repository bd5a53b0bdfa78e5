/*
 * Loads a whole BMP file into memory, decodes its little-endian header fields from fixed offsets
 * and looks pixels up in the raw bytes on demand. Reading checks only the length, not the
 * signature or the format, so that tests can examine those fields themselves.
 */
#include "tests/artwork/BmpImage.h"

#include <fstream>
#include <iterator>

namespace artworktest {

namespace {
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}
}  // namespace

// A positive height means the last row is stored first: with height 18, y = 0 reads stored row 17.
// Pixels are stored blue, green, red, and `bytes.at` throws when the position lies beyond the
// file.
Rgb BmpImage::at(int x, int y) const {
  const int row = biHeight > 0 ? height() - 1 - y : y;
  const std::size_t i = bfOffBits + row * stride() + static_cast<std::size_t>(x) * 3;
  return {bytes.at(i + 2), bytes.at(i + 1), bytes.at(i)};
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::optional<BmpImage> readBmp(const std::string& path) {
  BmpImage img;
  img.bytes = readFile(path);
  const auto& b = img.bytes;
  // 14 bytes of file header plus 40 of info header; each read below stays inside them.
  if (b.size() < 54) return std::nullopt;
  img.bfType = le16(b, 0);
  img.bfSize = le32(b, 2);
  img.bfReserved1 = le16(b, 6);
  img.bfReserved2 = le16(b, 8);
  img.bfOffBits = le32(b, 10);
  img.biSize = le32(b, 14);
  img.biWidth = static_cast<std::int32_t>(le32(b, 18));
  img.biHeight = static_cast<std::int32_t>(le32(b, 22));
  img.biPlanes = le16(b, 26);
  img.biBitCount = le16(b, 28);
  img.biCompression = le32(b, 30);
  img.biSizeImage = le32(b, 34);
  img.biClrUsed = le32(b, 46);
  return img;
}

}  // namespace artworktest
