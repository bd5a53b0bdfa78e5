/*
 * Turns pictures into PNG bytes and back without a compression library, and describes how two
 * pictures differ. Writing flattens the pixels into rows, wraps them in a zlib stream and then in
 * checksummed chunks. Reading goes the other way: it gathers the image chunks, unpacks the stream
 * and only then rebuilds pixels. Both directions rely on the same narrow format (stored blocks,
 * filter byte 0, 8-bit RGB), so a change to what is written needs a matching change in what is
 * read.
 */
#include "tests/editor/support/Picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gwed {
namespace {

// Bitwise CRC-32 as PNG uses it. Subtracting the low bit from zero gives a mask of all ones or all
// zeros, so the polynomial is applied without a branch. Because the value is inverted on entry and
// on exit, passing an earlier result as crc continues that checksum over more data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The caller must make sure that four bytes exist from `at` on; nothing is checked here.
std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) << 24 | static_cast<std::uint32_t>(in[at + 1]) << 16 |
         static_cast<std::uint32_t>(in[at + 2]) << 8 | in[at + 3];
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, while the checksum below covers the type letters and the
  // data. An empty IEND chunk thus has length 0 and a checksum over its four letters.
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  putBigEndian(out, crc32(typed.data(), typed.size()));
}

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
  // Rows with filter byte 0, then a zlib stream of stored blocks.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 3 * picture.width));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.at(x, y);
      // Red goes first: 0x00123456 becomes 12 34 56. The top byte is not stored, so a pixel that
      // has it set would not compare equal after reading back.
      raw.push_back(static_cast<std::uint8_t>(p >> 16));
      raw.push_back(static_cast<std::uint8_t>(p >> 8));
      raw.push_back(static_cast<std::uint8_t>(p));
    }
  }
  // The zlib header: deflate with a 32K window. Read as one big-endian number, the two bytes must
  // be a multiple of 31.
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  std::size_t at = 0;
  // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465, with
  // only the second flagged as last. The test comes at the end so that even empty data gets its
  // one final block.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    zlib.push_back(at + n == raw.size() ? 1 : 0);
    // Length, then its one's complement, both low byte first, unlike the big-endian numbers
    // elsewhere in the file. A length of 21 gives 15 00 EA FF.
    zlib.push_back(static_cast<std::uint8_t>(n));
    zlib.push_back(static_cast<std::uint8_t>(n >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~n));
    zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, which closes the zlib stream. The sums start at 1 and 0
  // and are kept below 65521.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(zlib, b << 16 | a);

  std::vector<std::uint8_t> file(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(picture.width));
  putBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", zlib);
  putChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool readPng(const std::string& path, Picture& picture, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    error = path + " is not a PNG file";
    return false;
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> zlib;
  // Twelve bytes is the smallest chunk: length, type and checksum around no data. With its 13 data
  // bytes, the header chunk at 8 leads to the next one at 33. A chunk that runs past the end of
  // the file stops the walk, and the checks further down judge what was gathered.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = bigEndianAt(file, at);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      width = static_cast<int>(bigEndianAt(file, data));
      height = static_cast<int>(bigEndianAt(file, data + 4));
      if (file[data + 8] != 8 || file[data + 9] != 2 || file[data + 12] != 0) {
        error = path + ": only 8-bit RGB pictures without interlace are read";
        return false;
      }
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks at any byte, so they are joined
      // before anything is unpacked.
      zlib.insert(zlib.end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                  file.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at += 12 + length;
  }
  // Stored deflate blocks only.
  std::vector<std::uint8_t> raw;
  // Skips the two bytes of the zlib header.
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // A block starts with five bytes: flags, length and complement. Bits 1 and 2 of the flags give
    // the block type, and zero means stored.
    if (at + 5 > zlib.size() || (zlib[at] & 0x06) != 0) {
      error = path + ": image data is not in stored blocks";
      return false;
    }
    last = (zlib[at] & 1) != 0;
    const std::size_t n = zlib[at + 1] | static_cast<std::size_t>(zlib[at + 2]) << 8;
    at += 5;
    if (at + n > zlib.size()) {
      error = path + ": image data is cut short";
      return false;
    }
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
  // A 2 x 3 picture has a stride of 7 and needs exactly 21 bytes. A file without a header chunk
  // leaves the width at 0 and fails here too. Past this check the row pointers below stay inside
  // raw.
  if (width <= 0 || height <= 0 || raw.size() != stride * height) {
    error = path + ": the image data does not match its size";
    return false;
  }
  // Earlier failures leave the caller's picture untouched; a filtered row found below leaves it
  // resized and partly filled.
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = raw.data() + y * stride;
    if (row[0] != 0) {
      error = path + ": only unfiltered rows are read";
      return false;
    }
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + 1 + 3 * x;
      picture.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
  }
  return true;
}

std::string describeDifference(const Picture& expected, const Picture& actual) {
  std::ostringstream out;
  // Sizes come first because the loop below indexes both pictures with the expected one's bounds.
  if (expected.width != actual.width || expected.height != actual.height) {
    out << "size " << actual.width << " x " << actual.height << " instead of " << expected.width
        << " x " << expected.height;
    return out.str();
  }
  int count = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (expected.at(x, y) == actual.at(x, y)) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  // expectLooksLikeReference compares against this exact text, so the two must change together.
  if (count == 0) return "same picture";
  char first[96];
  std::snprintf(first, sizeof first, "first at (%d, %d): %06X instead of %06X", firstX, firstY,
                static_cast<unsigned>(actual.at(firstX, firstY)),
                static_cast<unsigned>(expected.at(firstX, firstY)));
  out << count << " pixels differ, " << first;
  return out.str();
}

}  // namespace gwed
