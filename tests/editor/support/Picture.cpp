/*
 * Turns pictures into PNG files and back, and puts the difference between two pictures into words.
 * The reader works in stages: it checks the signature, walks the chunks to collect the size and
 * the image data, unwraps the stored blocks into raw rows, and packs each RGB triple into one
 * pixel. A stage that meets something it does not take returns false with the reason in error.
 */
#include "tests/editor/support/Picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/pngfile/StoredPng.h"

namespace gwed {

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
  const std::vector<std::uint8_t> file =
      pngfile::storedPng(picture.width, picture.height, picture.pixels.data());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open shows up here too, since writing to an unopened stream sets its failure state.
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
  if (file.size() < 8 || !std::equal(pngfile::kSignature, pngfile::kSignature + 8, file.begin())) {
    error = path + " is not a PNG file";
    return false;
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> zlib;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
  // surround the data. A 13-byte IHDR at 8 puts the next chunk at 8 + 12 + 13 = 33.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = pngfile::readBigEndian32(file.data() + at);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      width = static_cast<int>(pngfile::readBigEndian32(file.data() + data));
      height = static_cast<int>(pngfile::readBigEndian32(file.data() + data + 4));
      if (file[data + 8] != 8 || file[data + 9] != 2 || file[data + 12] != 0) {
        error = path + ": only 8-bit RGB pictures without interlace are read";
        return false;
      }
    } else if (type == "IDAT") {
      // Image data may be split over several IDAT chunks; they form one stream and are joined in
      // file order.
      zlib.insert(zlib.end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                  file.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at += 12 + length;
  }
  // Stored deflate blocks only.
  std::vector<std::uint8_t> raw;
  // The stream opens with a 2-byte zlib header.
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // Each stored block has 5 bytes before its data: the flags (bit 0 marks the last block, bits 1
    // and 2 are zero for stored), the length and its complement.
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
  // One filter byte precedes each row: a picture 2 wide and 3 high has a stride of 7 and needs
  // exactly 21 raw bytes.
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
  if (width <= 0 || height <= 0 || raw.size() != stride * height) {
    error = path + ": the image data does not match its size";
    return false;
  }
  // The refusals above leave the caller's picture as it was.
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
  if (count == 0) return "same picture";
  char first[96];
  std::snprintf(first, sizeof first, "first at (%d, %d): %06X instead of %06X", firstX, firstY,
                static_cast<unsigned>(actual.at(firstX, firstY)),
                static_cast<unsigned>(expected.at(firstX, firstY)));
  out << count << " pixels differ, " << first;
  return out.str();
}

}  // namespace gwed
