/*
 * Checks the two headers of a BMP image held in memory, then unpacks its rows into 0x00RRGGBB
 * words. The output is emptied first and filled only after the last check, so a refused image
 * leaves it empty. Header fields are put together byte by byte, so neither the data's alignment
 * nor the processor's byte order matters.
 */
#include "platform/BmpDecoder.h"

namespace platform {
namespace {

std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kLargestSide = 1 << 15;

}  // namespace

bool decodeBmp(const std::uint8_t* data, std::size_t size, BitmapPixels& out) {
  out = BitmapPixels{};
  if (data == nullptr || size < kFileHeaderSize + kInfoHeaderSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t pixelOffset = readU32(data + 10);
  const std::uint8_t* info = data + kFileHeaderSize;
  const std::uint32_t infoSize = readU32(info);
  const auto width = static_cast<std::int32_t>(readU32(info + 4));
  const auto rawHeight = static_cast<std::int32_t>(readU32(info + 8));
  const std::uint16_t planes = readU16(info + 12);
  const std::uint16_t bitsPerPixel = readU16(info + 14);
  const std::uint32_t compression = readU32(info + 16);
  if (infoSize < kInfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0) {
    return false;
  }
  // A negative height (rows stored top to bottom) is refused with the rest.
  const std::int64_t height = rawHeight;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
  // Stored rows are padded to a multiple of four bytes: width 5 has 15 bytes of colour and a
  // stride of 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // The offset is compared first because the unsigned subtraction would wrap; dividing avoids an
  // overflowing height x stride. With 32 bytes left and stride 16, height 2 passes and 3 is
  // refused.
  if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(height)) {
    return false;
  }
  out.width = width;
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < out.height; ++y) {
    // With height 3, output row 0 comes from stored row 2.
    const int storedRow = out.height - 1 - y;
    const std::uint8_t* row = data + pixelOffset + static_cast<std::size_t>(storedRow) * stride;
    std::uint32_t* target = out.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* bgr = row + 3 * x;
      target[x] = static_cast<std::uint32_t>(bgr[2]) << 16 |
                  static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
    }
  }
  return true;
}

}  // namespace platform
