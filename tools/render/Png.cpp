/*
 * Turns packed 0xRRGGBB pixels into a PNG on disk. writePng opens the path, hands the stream to
 * the one encoder compiled in, and counts the encoding and the close as one result, so a failure
 * of either fills the error text and deletes the file. With libpng, rows are converted and passed
 * on one at a time; otherwise the whole file is built in memory and written at once.
 */
#include "tools/render/Png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "tools/pngfile/StoredPng.h"
#include "tools/render/AudioStream.h"
#include "tools/render/FileFacts.h"

#if defined(GW_HAVE_PNG)
#include <png.h>
#endif

namespace render {
namespace {

#if defined(GW_HAVE_PNG)
// Packs row y as three bytes a pixel, red first: 0x123456 gives 0x12, 0x34, 0x56. The pixels must
// reach at least (y + 1) * width values.
std::vector<std::uint8_t> rowBytes(const std::vector<std::uint32_t>& pixels, int width, int y) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)];
    row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(p >> 16);
    row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
    row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(p);
  }
  return row;
}

bool writeWithLibpng(std::FILE* f, int width, int height,
                     const std::vector<std::uint32_t>& pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, so a failure in a later call lands
  // here and ends as false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t> row = rowBytes(pixels, width, y);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
#else
bool writeStored(std::FILE* f, int width, int height, const std::vector<std::uint32_t>& pixels) {
  const std::vector<std::uint8_t> file = pngfile::storedPng(width, height, pixels.data());
  return std::fwrite(file.data(), 1, file.size(), f) == file.size();
}
#endif

}  // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error) {
  errno = 0;
  std::FILE* f = openForWriting(path);
  if (!f) {
    error = withSystemReason("cannot write " + path, errno);
    return false;
  }
#if defined(GW_HAVE_PNG)
  bool ok = writeWithLibpng(f, width, height, pixels);
#else
  bool ok = writeStored(f, width, height, pixels);
#endif
  const int reason = errno;
  // Closing flushes what is still buffered and can itself fail. It stands first in the condition
  // so that the file is closed even after a failed write, before the removal below.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = withSystemReason("cannot write " + path, errno ? errno : reason);
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace render
