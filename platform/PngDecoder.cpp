/*
 * Turns a PNG held in memory into 0x00RRGGBB pixels. Both entry points go through readHeader, so
 * they refuse the same headers. decodePng then walks the chunks, joins the IDAT bodies into one
 * zlib stream, inflates it into rows that each start with a filter byte, undoes the filters in
 * place and packs the samples. The output is cleared first and filled only after the last check
 * has passed, so a refused file leaves it empty.
 */
#include "platform/PngDecoder.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Inflate.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Keeps the size arithmetic in range: the largest stride * height is 98305 * 32768 = 3221258240,
// which still fits in 32 bits, and both sides fit in an int.
constexpr std::uint32_t kLargestSide = 1u << 15;

std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Entry n of the table is byte n after its eight shift steps, so the loop below handles a byte at
// a time instead of a bit. The table is built once, on the first call.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Picks the neighbour (a left, b above, c above left) nearest to a + b - c. With 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and b is taken. Ties must fall to a, then b, then
// c, as in the encoder, or the rest of the image decodes wrongly.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row filters in place; false for an unknown filter type. One loop per filter,
// so the choice is made once a row.
bool unfilter(std::vector<std::uint8_t>& rows, std::size_t width, std::size_t height) {
  constexpr std::size_t bpp = 3;
  const std::size_t stride = 1 + width * bpp, n = width * bpp;
  const std::vector<std::uint8_t> zeros(n, 0);  // the row above the first
  for (std::size_t y = 0; y < height; ++y) {
    // Starts past the filter byte, which is therefore row[-1]. Rows must go top to bottom, because
    // the filters need the row above already restored.
    std::uint8_t* row = rows.data() + y * stride + 1;
    const std::uint8_t* up = y > 0 ? rows.data() + (y - 1) * stride + 1 : nullptr;
    if (up == nullptr) up = zeros.data();
    switch (row[-1]) {
      case 0: break;
      case 1:
        for (std::size_t i = bpp; i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        break;
      case 2:
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
        break;
      case 3:
        // The first pixel has no left neighbour; it counts as 0, which leaves half of the byte
        // above.
        for (std::size_t i = 0; i < bpp && i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + up[i] / 2);
        // The sum is taken in int, so its carry survives the halving: 200 and 101 give 150.
        for (std::size_t i = bpp; i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + (row[i - bpp] + up[i]) / 2);
        break;
      case 4:
        for (std::size_t i = 0; i < bpp && i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + up[i]);  // paeth(0, b, 0) is b
        for (std::size_t i = bpp; i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], up[i], up[i - bpp]));
        break;
      default: return false;
    }
  }
  return true;
}

// The IHDR chunk, which must come first: width and height, 8-bit RGB, deflate, no interlace.
bool readHeader(const std::uint8_t* data, std::size_t size, std::uint32_t& width,
                std::uint32_t& height) {
  // The 25 bytes after the signature are the IHDR chunk: length 4, type 4, body 13, check sum 4.
  // The check sum covers type and body, hence 17 below.
  if (data == nullptr || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
  const std::uint8_t* body = data + 16;
  if (readU32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
      readU32(body + 13) != crc32(data + 12, 17) || body[8] != 8 || body[9] != 2 || body[10] != 0 ||
      body[11] != 0 || body[12] != 0)
    return false;
  width = readU32(body);
  height = readU32(body + 4);
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

}  // namespace

bool readPngSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  std::uint32_t w = 0, h = 0;
  const bool ok = readHeader(data, size, w, h);
  width = ok ? static_cast<int>(w) : 0;
  height = ok ? static_cast<int>(h) : 0;
  return ok;
}

bool decodePng(const std::uint8_t* data, std::size_t size, BitmapPixels& out) {
  out = BitmapPixels{};
  std::uint32_t width = 0, height = 0;
  if (!readHeader(data, size, width, height)) return false;
  std::size_t at = 8 + 25;
  bool ended = false;
  std::vector<std::uint8_t> compressed;
  while (!ended) {
    // Cannot wrap: readHeader proved the first 33 bytes present, and a chunk is passed only once
    // it is known to fit. 12 is a chunk's length, type and check sum.
    if (size - at < 12) return false;
    const std::uint32_t length = readU32(data + at);
    // Compared by subtraction, since adding 12 to a length near the 32-bit limit could overflow.
    if (length > size - at - 12) return false;
    const std::uint8_t* type = data + at + 4;
    const std::uint8_t* body = type + 4;
    if (readU32(body + length) != crc32(type, length + 4)) return false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      return false;  // only one header
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      return false;  // a critical chunk this decoder does not know (a palette, say)
    }
    at += 12 + length;
  }
  const std::size_t stride = 1 + static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> rows;
  // unfilter indexes the rows unchecked and relies on this exact length: a 3 by 2 image has a
  // stride of 10 and needs 20 bytes.
  if (!inflateZlib(compressed.data(), compressed.size(), stride * height, rows)) return false;
  if (!unfilter(rows, width, height)) return false;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + y * stride + 1;
    for (std::size_t x = 0; x < width; ++x)
      out.pixels[y * width + x] = static_cast<std::uint32_t>(row[3 * x]) << 16 |
                                  static_cast<std::uint32_t>(row[3 * x + 1]) << 8 | row[3 * x + 2];
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return true;
}

}  // namespace platform
