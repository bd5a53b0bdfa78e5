/*
 * Serialises a canvas into a complete bitmap file in memory, then writes those bytes to disk in
 * one call. The headers carry sizes worked out beforehand from the row stride, so the pixel bytes
 * pushed afterwards must add up to exactly that. Header numbers go through put16 and put32, which
 * emit the low byte first whatever the host's byte order.
 */
#include "tools/artwork/BmpFile.h"

#include <fstream>
#include <stdexcept>

namespace artwork {

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> encodeBmp(const Canvas& picture) {
  const std::uint32_t fileHeaderSize = 14, infoHeaderSize = 40;
  // Rounds a row's bytes up to a multiple of 4: a width of 25 gives 75 bytes, and (75 + 3) & ~3 is
  // 76, so one padding byte follows.
  const std::uint32_t stride = (picture.width() * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * picture.height();
  const std::uint32_t pixelsPerMetre = 2835;  // 72 dots per inch

  std::vector<std::uint8_t> out;
  out.reserve(fileHeaderSize + infoHeaderSize + imageSize);
  out.push_back('B');
  out.push_back('M');
  put32(out, fileHeaderSize + infoHeaderSize + imageSize);
  put32(out, 0);  // two reserved words
  put32(out, fileHeaderSize + infoHeaderSize);

  put32(out, infoHeaderSize);
  put32(out, picture.width());
  put32(out, picture.height());  // positive: bottom-up
  put16(out, 1);                 // planes
  put16(out, 24);                // bits per pixel
  put32(out, 0);                 // BI_RGB, uncompressed
  put32(out, imageSize);
  put32(out, pixelsPerMetre);
  put32(out, pixelsPerMetre);
  put32(out, 0);  // colours used: none, no palette
  put32(out, 0);  // important colours

  // The last row goes out first to agree with the positive height in the header.
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = picture.at(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (std::uint32_t pad = picture.width() * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

void writeBmp(const Canvas& picture, const std::string& path) {
  const std::vector<std::uint8_t> bytes = encodeBmp(picture);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write then does nothing, so that
  // case is reported here too.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace artwork
