/*
 * Turns uncompressed 24-bit bottom-up bitmap data into top-down pixel words, or reports only its
 * dimensions. Decoding and both size queries rest on readLayout, which checks the header and the
 * extent of the rows before a pixel is read or memory is taken for the output. File data reaches
 * it through readFileLayout, with the row offset named by the file header; data without that
 * header has its offset worked out from the info header and colour table.
 */
#include "platform/BmpDecoder.h"

namespace platform {
namespace {

// Little-endian, put together byte by byte, so neither the alignment of `p` nor the host's byte
// order matters.
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// With both sides at this limit an image has 2^30 pixels and a stride of 98304 bytes, which keeps
// the size arithmetic small.
constexpr std::int64_t kLargestSide = 1 << 15;

// Where the rows of a bitmap lie and how they are laid out.
struct RowLayout {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes per stored row
};

// Checks an info header at `info` (`available` bytes from there) of data of `size` bytes
// whose rows begin `pixelOffset` bytes into it: uncompressed 24 bits, bottom-up, every row
// within the data.
bool readLayout(std::size_t size, const std::uint8_t* info, std::size_t available,
                std::uint64_t pixelOffset, RowLayout& layout) {
  if (available < kInfoHeaderSize) return false;
  const std::uint32_t infoSize = readU32(info);
  const auto width = static_cast<std::int32_t>(readU32(info + 4));
  const auto rawHeight = static_cast<std::int32_t>(readU32(info + 8));
  const std::uint16_t planes = readU16(info + 12);
  const std::uint16_t bitsPerPixel = readU16(info + 14);
  const std::uint32_t compression = readU32(info + 16);
  // A longer info header passes, since only its first 40 bytes are used here.
  if (infoSize < kInfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0) {
    return false;
  }
  // A negative height (rows stored top to bottom) is refused with the rest.
  const std::int64_t height = rawHeight;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
  // Stored rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // The offset is compared first so that the subtraction cannot wrap; dividing by the stride then
  // counts the whole rows that fit, the last row's padding included.
  if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(height)) {
    return false;
  }
  layout.width = width;
  layout.height = static_cast<int>(height);
  layout.stride = stride;
  return true;
}

// A file: the file header names where the rows begin.
bool readFileLayout(const std::uint8_t* data, std::size_t size, std::uint32_t& pixelOffset,
                    RowLayout& layout) {
  if (data == nullptr || size < kFileHeaderSize + kInfoHeaderSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  pixelOffset = readU32(data + 10);
  return readLayout(size, data + kFileHeaderSize, size - kFileHeaderSize, pixelOffset, layout);
}

bool answerSize(bool valid, const RowLayout& layout, int& width, int& height) {
  width = valid ? layout.width : 0;
  height = valid ? layout.height : 0;
  return valid;
}

}  // namespace

bool decodeBmp(const std::uint8_t* data, std::size_t size, BitmapPixels& out) {
  out = BitmapPixels{};
  std::uint32_t pixelOffset = 0;
  RowLayout layout;
  if (!readFileLayout(data, size, pixelOffset, layout)) return false;
  const int width = layout.width;
  out.width = width;
  out.height = layout.height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.height));
  for (int y = 0; y < out.height; ++y) {
    // Row 0 of the output is the last one stored: with height 3, y = 0 reads stored row 2.
    const int storedRow = out.height - 1 - y;
    const std::uint8_t* row =
        data + pixelOffset + static_cast<std::size_t>(storedRow) * layout.stride;
    std::uint32_t* target = out.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* bgr = row + 3 * x;
      // Stored bytes run blue, green, red; the top byte of the word stays 0.
      target[x] = static_cast<std::uint32_t>(bgr[2]) << 16 |
                  static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
    }
  }
  return true;
}

bool readBmpSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  std::uint32_t pixelOffset = 0;
  RowLayout layout;
  return answerSize(readFileLayout(data, size, pixelOffset, layout), layout, width, height);
}

bool readDibSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  RowLayout layout;
  bool valid = false;
  if (data != nullptr && size >= kInfoHeaderSize) {
    const std::uint64_t colours = readU32(data + 32);  // biClrUsed
    // Each colour table entry takes 4 bytes. The sum is 64-bit, so a huge count cannot wrap round
    // to a small offset; a 40-byte header with no colours gives 40.
    const std::uint64_t pixelOffset = readU32(data) + 4 * colours;
    valid = readLayout(size, data, size, pixelOffset, layout);
  }
  return answerSize(valid, layout, width, height);
}

}  // namespace platform
