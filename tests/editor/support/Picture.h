// Pictures of the editor for comparisons: 0x00RRGGBB pixels, rows top to bottom, read from
// and written to PNG files by a small codec of our own (uncompressed deflate blocks, so the
// committed references can be read the same way natively and under Wine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gwed {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const Picture& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
};

// Writes an 8-bit RGB PNG; false with a reason when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture, std::string& error);
// Reads an 8-bit RGB PNG whose image data is stored in uncompressed deflate blocks (as
// writePng writes it); false with a reason for any other file.
bool readPng(const std::string& path, Picture& picture, std::string& error);

// "same picture", or where and how two pictures differ (size, count of differing pixels,
// the first of them).
std::string describeDifference(const Picture& expected, const Picture& actual);

}  // namespace gwed
