/*
 * Encodes packed RGB pixels as a PNG file. writePng opens the file, passes it to the one encoder
 * that GW_HAVE_PNG selected at compile time, then closes it and counts a failed close as a failed
 * write. Both encoders get their scanlines from rowBytes. The libpng one writes row by row, while
 * the fallback builds the whole file in memory and hands it over in a single fwrite.
 */
#include "tools/render/Png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "tools/render/AudioStream.h"
#include "tools/render/FileFacts.h"

#if defined(GW_HAVE_PNG)
#include <png.h>
#endif

namespace render {
namespace {

// Unpacks row y into R, G, B byte order: 0xAABBCC becomes AA BB CC, and the top eight bits are
// dropped by the casts. The caller must supply at least (y + 1) * width pixels, as nothing is
// checked here. The index is computed in size_t so that a large picture can't overflow int.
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

#if defined(GW_HAVE_PNG)
bool writeWithLibpng(std::FILE* f, int width, int height,
                     const std::vector<std::uint32_t>& pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back to this setjmp, which
  // then returns non-zero and lands in the cleanup below.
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
// Works bit by bit: 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch. Inverting on entry and exit lets an earlier result be
// passed as crc to continue over more data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone but the CRC also covers the type, so start is taken after the
// length has gone out. An empty chunk such as IEND therefore takes 12 bytes. type must have four
// characters.
void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

bool writeStored(std::FILE* f, int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const std::vector<std::uint8_t> row = rowBytes(pixels, width, y);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // The two-byte zlib header; read as one big-endian number, it must be a multiple of 31 (0x7801 =
  // 31 * 991).
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Adler-32 of the unpacked bytes, filter bytes included. Reducing at each step keeps both sums
  // below 65521.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465. The length
  // goes low byte first, followed by its complement: 4465 is 71 11, then 8E EE. Testing at == 0
  // gives empty data its one final block.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  // Unlike the block lengths, the checksum is stored high byte first.
  put32(z, (b << 16) | a);
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return std::fwrite(out.data(), 1, out.size(), f) == out.size();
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
  // fclose comes first in the expression so that the file is closed even after a failed encode.
  // Buffered bytes may reach the disk only here, so its result counts too.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = withSystemReason("cannot write " + path, errno ? errno : reason);
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace render
