// The PNG decoder of the artwork sets and its inflater: the five row filters and every kind
// of DEFLATE block give the pixels back, and a damaged, cut or foreign file is refused
// without reading or writing outside its bytes. The test writes its own files (stored
// DEFLATE blocks, its own check sums); the fixtures compressed by zlib are loaded as
// resources, and the artwork test decodes every committed set.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FixtureArt.h"
#include "controls/KitBitmap.h"
#include "platform/BitmapResources.h"
#include "platform/Inflate.h"
#include "platform/PngDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void putU32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t crc(const Bytes& b, std::size_t from) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = from; i < b.size(); ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

void chunk(Bytes& png, const char* type, const Bytes& body) {
  putU32(png, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  putU32(png, crc(png, start));
}

// A zlib stream of stored blocks of at most `blockSize` bytes.
Bytes storedZlib(const Bytes& data, std::size_t blockSize) {
  Bytes z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(blockSize, data.size() - at);
    z.push_back(at + n == data.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), data.begin() + at, data.begin() + at + n);
    at += n;
  } while (at < data.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : data) a = (a + v) % 65521, b = (b + a) % 65521;
  putU32(z, b << 16 | a);
  return z;
}

struct Picture {
  int width = 7, height = 6;
  std::uint32_t at(int x, int y) const {
    return static_cast<std::uint32_t>((x * 37) & 255) << 16 |
           static_cast<std::uint32_t>((y * 41 + x) & 255) << 8 | ((x * y * 13) & 255);
  }
};

// The filtered rows of the picture, row y with filter y % 5.
Bytes filteredRows(const Picture& p) {
  std::vector<Bytes> raw;
  for (int y = 0; y < p.height; ++y) {
    Bytes row;
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.at(x, y);
      row.insert(row.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    raw.push_back(row);
  }
  Bytes out;
  for (int y = 0; y < p.height; ++y) {
    const int type = y % 5;
    out.push_back(static_cast<std::uint8_t>(type));
    for (std::size_t i = 0; i < raw[y].size(); ++i) {
      const int a = i >= 3 ? raw[y][i - 3] : 0, b = y > 0 ? raw[y - 1][i] : 0;
      const int c = (y > 0 && i >= 3) ? raw[y - 1][i - 3] : 0;
      const int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const int predicted[5] = {0, a, b, (a + b) / 2, paeth};
      out.push_back(static_cast<std::uint8_t>(raw[y][i] - predicted[type]));
    }
  }
  return out;
}

Bytes header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8,
             std::uint8_t colour = 2, std::uint8_t interlace = 0) {
  Bytes h;
  putU32(h, width);
  putU32(h, height);
  h.insert(h.end(), {depth, colour, 0, 0, interlace});
  return h;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

Bytes png(const Bytes& ihdr, const Bytes& zlib, bool withEnd = true) {
  Bytes out = kSignature;
  chunk(out, "IHDR", ihdr);
  chunk(out, "tEXt", Bytes{'a', 0, 'b'});  // ancillary: skipped
  const std::size_t half = zlib.size() / 2;
  chunk(out, "IDAT", Bytes(zlib.begin(), zlib.begin() + half));  // split over two chunks
  chunk(out, "IDAT", Bytes(zlib.begin() + half, zlib.end()));
  if (withEnd) chunk(out, "IEND", {});
  return out;
}

Bytes goodFile() {
  const Picture p;
  return png(header(p.width, p.height), storedZlib(filteredRows(p), 50));
}

bool decodes(const Bytes& file, platform::BitmapPixels& out) {
  return platform::decodePng(file.data(), file.size(), out);
}

TEST(PngDecoder, EveryRowFilterGivesThePixelsBack) {
  platform::BitmapPixels out;
  ASSERT_TRUE(decodes(goodFile(), out));
  const Picture p;
  ASSERT_EQ(out.width, p.width);
  ASSERT_EQ(out.height, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(out.pixels[y * p.width + x], p.at(x, y)) << x << "," << y;
}

// Files that are not what the artwork is kept in, or are damaged: each refused, nothing kept.
TEST(PngDecoder, RefusesForeignAndDamagedFiles) {
  const Picture p;
  const Bytes rows = filteredRows(p), z = storedZlib(rows, 50);
  Bytes wrongFilter = rows;
  wrongFilter[0] = 5;
  Bytes shortRows(rows.begin(), rows.end() - 1), longRows = rows;
  longRows.push_back(0);
  Bytes badAdler = z;
  badAdler.back() ^= 1;
  Bytes idatFirst = kSignature;
  chunk(idatFirst, "IDAT", z);
  chunk(idatFirst, "IHDR", header(p.width, p.height));
  chunk(idatFirst, "IEND", {});
  Bytes palette = kSignature;
  chunk(palette, "IHDR", header(p.width, p.height));
  chunk(palette, "PLTE", Bytes(3, 0));
  chunk(palette, "IDAT", z);
  chunk(palette, "IEND", {});
  Bytes badCrc = goodFile();
  badCrc[8 + 8 + 13] ^= 0x40;  // the IHDR's check sum
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"a BMP", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"RGBA", png(header(p.width, p.height, 8, 6), z)},
      {"16 bits", png(header(p.width, p.height, 16, 2), z)},
      {"grey", png(header(p.width, p.height, 8, 0), z)},
      {"interlaced", png(header(p.width, p.height, 8, 2, 1), z)},
      {"zero wide", png(header(0, p.height), z)},
      {"40000 wide", png(header(40000, 1), z)},
      {"huge both ways", png(header(0x7fffffff, 0x7fffffff), z)},
      {"the largest sides on a few bytes", png(header(32768, 32768), z)},
      {"no end chunk", png(header(p.width, p.height), z, false)},
      {"data before the header", idatFirst},
      {"a palette", palette},
      {"a check sum wrong", badCrc},
      {"a row short", png(header(p.width, p.height), storedZlib(shortRows, 50))},
      {"a byte too many", png(header(p.width, p.height), storedZlib(longRows, 50))},
      {"an unknown filter", png(header(p.width, p.height), storedZlib(wrongFilter, 50))},
      {"a wrong Adler-32", png(header(p.width, p.height), badAdler)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::BitmapPixels out;
    out.width = 5;
    EXPECT_FALSE(decodes(c.file, out));
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
    EXPECT_TRUE(out.pixels.empty());
    int width = 9, height = 9;
    if (!platform::readPngSize(c.file.data(), c.file.size(), width, height)) {
      EXPECT_EQ(width, 0);
      EXPECT_EQ(height, 0);
    }
  }
  int width = 0, height = 0;
  const Bytes good = goodFile();
  EXPECT_TRUE(platform::readPngSize(good.data(), good.size(), width, height));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 6);
  platform::BitmapPixels out;
  EXPECT_FALSE(platform::decodePng(nullptr, 100, out));
}

// Cut anywhere, or with any one byte changed, the file is refused: every chunk is covered
// by its check sum, and the signature by the comparison.
TEST(PngDecoder, EveryCutAndEveryChangedByteIsRefused) {
  const Bytes good = goodFile();
  platform::BitmapPixels out;
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + n);
    ASSERT_FALSE(decodes(cut, out)) << "cut at " << n;
  }
  for (std::size_t i = 0; i < good.size(); ++i) {
    Bytes changed = good;
    changed[i] ^= 0x21;
    ASSERT_FALSE(decodes(changed, out)) << "byte " << i;
  }
}

// Random streams behind a valid zlib header: the inflater ends, and never answers with an
// output of another length than asked for.
TEST(Inflate, RandomStreamsEndWithoutHarm) {
  std::mt19937 random(25);
  for (int run = 0; run < 3000; ++run) {
    Bytes stream = {0x78, 0x9c};
    const std::size_t n = 1 + random() % 300;
    for (std::size_t i = 0; i < n; ++i) stream.push_back(static_cast<std::uint8_t>(random()));
    const std::size_t expected = random() % 2000;
    Bytes out;
    if (platform::inflateZlib(stream.data(), stream.size(), expected, out)) {
      EXPECT_EQ(out.size(), expected);
    }
  }
  Bytes out;
  const Bytes badHeaders[] = {{0x78, 0x9d, 3, 0, 0, 0, 0, 1},
                              {0x79, 0x9c, 3, 0, 0, 0, 0, 1},
                              {0x78, 0xbb, 3, 0, 0, 0, 0, 1},
                              {0x78}};
  for (const Bytes& b : badHeaders) EXPECT_FALSE(platform::inflateZlib(b.data(), b.size(), 0, out));
  // An empty stream: one final fixed block holding only the end code.
  const Bytes empty = {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  EXPECT_TRUE(platform::inflateZlib(empty.data(), empty.size(), 0, out));
  EXPECT_FALSE(platform::inflateZlib(empty.data(), empty.size(), 1, out));
}

// The fixtures written by zlib (dynamic codes at level 9, stored blocks at level 0), linked
// in as resources: Windows keeps them as RCDATA, Linux embeds them; both decode alike.
TEST(PngDecoder, CompressedFixturesLoadAsResources) {
  for (int id : {fixture::kPatternPng, fixture::kPatternStoredPng}) {
    SCOPED_TRACE(id);
    kit::KitBitmap* b = new kit::KitBitmap(id);
    ASSERT_EQ(b->width(), 40);
    ASSERT_EQ(b->height(), 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(b->image().pixel(x, y), fixture::pngPixel(x, y));
    b->release();
    int width = 0, height = 0;
    EXPECT_TRUE(platform::bitmapResourceSize(nullptr, id, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
  }
}

}  // namespace
