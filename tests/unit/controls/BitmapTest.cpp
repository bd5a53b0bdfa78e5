/*
 * Checks the reference-counted bitmap against the known pixels of the fixture art, and the BMP
 * decoder against small files built in memory. The bitmap tests create each object with new and
 * give it back with release, as the count starts at one. The decoder tests take a valid file from
 * bmpFile and change one property at a time, so that a refusal has a single cause. The size
 * readers are then held to the decoder's own verdict on the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FixtureArt.h"
#include "controls/KitBitmap.h"
#include "platform/BmpDecoder.h"

namespace {

using kit::KitBitmap;

TEST(KitBitmap, LoadsTheResourcePixelsExactly) {
  // Widths whose rows are padded in the file (6 and 7 pixels) and one whose are not.
  KitBitmap* background = new KitBitmap(fixture::kBackground);
  // At three bytes a pixel, the rows of 6 and 7 pixels take 18 and 21 bytes, stored as 20 and 24;
  // the background's 144 need no padding. Were the padding miscounted, the error would grow from
  // row to row.
  KitBitmap* toggle = new KitBitmap(fixture::kToggle);
  KitBitmap* momentary = new KitBitmap(fixture::kMomentary);
  ASSERT_EQ(background->width(), 48);
  ASSERT_EQ(background->height(), 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 48; ++x) {
      ASSERT_EQ(background->image().pixel(x, y), fixture::backgroundPixel(x, y)) << x << "," << y;
    }
  }
  ASSERT_EQ(toggle->width(), 6);
  ASSERT_EQ(toggle->height(), 8);
  EXPECT_EQ(toggle->image().pixel(0, 0), fixture::kWhite);
  EXPECT_EQ(toggle->image().pixel(1, 0), fixture::kToggleOff);
  // Row 4 is the first of the lower half, where the "on" picture starts.
  EXPECT_EQ(toggle->image().pixel(0, 4), fixture::kToggleOn);
  EXPECT_EQ(toggle->image().pixel(5, 7), fixture::kWhite);
  ASSERT_EQ(momentary->width(), 7);
  ASSERT_EQ(momentary->height(), 12);
  // Column 6 is the last one, right beside the row padding.
  EXPECT_EQ(momentary->image().pixel(6, 1), 0u);
  EXPECT_EQ(momentary->image().pixel(6, 2), fixture::kMomentaryReleased);
  EXPECT_EQ(momentary->image().pixel(6, 11), fixture::kMomentaryPressed);
  background->release();
  toggle->release();
  momentary->release();
}

TEST(KitBitmap, MissingResourceIsEmptyAndDrawsNothing) {
  KitBitmap* missing = new KitBitmap(fixture::kMissing);
  EXPECT_EQ(missing->width(), 0);
  EXPECT_EQ(missing->height(), 0);
  kit::PixelSurface target(8, 8, 0x123456u);
  missing->draw(target, {0, 0, 8, 8}, {0, 0}, false);
  missing->draw(target, {0, 0, 8, 8}, {0, 0}, true);
  // The target starts in a colour that is neither black nor white, so a stray fill with either
  // would show.
  for (std::uint32_t p : target.pixels()) ASSERT_EQ(p, 0x123456u);
  missing->release();
}

// The bounds read from a resource's header are those of the loaded bitmap, padded rows or
// not, and empty for a missing resource.
TEST(KitBitmap, ResourceBoundsAreTheLoadedBitmapsSize) {
  for (int id : {fixture::kBackground, fixture::kToggle, fixture::kMomentary, fixture::kSplash,
                 fixture::kMissing}) {
    KitBitmap* bitmap = new KitBitmap(id);
    const kit::Rect bounds = KitBitmap::resourceBounds(id);
    EXPECT_EQ(bounds, (kit::Rect{0, 0, bitmap->width(), bitmap->height()})) << id;
    bitmap->release();
  }
  // Fixed numbers as well, because the loop above would also pass if both ways of getting the size
  // were wrong alike.
  EXPECT_EQ(KitBitmap::resourceBounds(fixture::kToggle), (kit::Rect{0, 0, 6, 8}));
  EXPECT_TRUE(KitBitmap::resourceBounds(fixture::kMissing).empty());
}

TEST(KitBitmap, CountsReferences) {
  KitBitmap* bitmap = new KitBitmap(fixture::kSplash);
  EXPECT_EQ(bitmap->referenceCount(), 1);
  bitmap->retain();
  bitmap->retain();
  EXPECT_EQ(bitmap->referenceCount(), 3);
  bitmap->release();
  bitmap->release();
  EXPECT_EQ(bitmap->referenceCount(), 1);
  bitmap->release();  // freed; the sanitizer build would report a leak or a second free
}

// A 2 x 2 file of the given bits per pixel and compression, its rows intact.
std::vector<std::uint8_t> bmpFile(int bitsPerPixel, int compression, int height = 2) {
  // Rows are rounded up to 4 bytes: 2 pixels of 24 bits are 6 bytes, stored as 8; of 8 bits, 2
  // bytes stored as 4. The valid 24-bit file is thus 54 + 2 * 8 = 70 bytes long.
  const int stride = (2 * bitsPerPixel / 8 + 3) / 4 * 4;
  // Header fields not set below, such as the image size at byte 34, keep the filler 0x7f, so the
  // decoder must manage without them.
  std::vector<std::uint8_t> f(
      54 + static_cast<std::size_t>(stride) * (height < 0 ? -height : height), 0x7f);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<std::uint32_t>(f.size()));
  put32(6, 0);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  // A negative height, stored in two's complement, marks rows that run from the top down: -2
  // becomes 0xFFFFFFFE.
  put32(22, static_cast<std::uint32_t>(height));
  f[26] = 1;
  f[27] = 0;
  f[28] = static_cast<std::uint8_t>(bitsPerPixel);
  f[29] = 0;
  put32(30, static_cast<std::uint32_t>(compression));
  put32(46, 0);  // no colour table: the rows follow the info header
  return f;
}

TEST(BmpDecoder, TakesUncompressed24BitFilesOnly) {
  platform::BitmapPixels out;
  auto good = bmpFile(24, 0);
  EXPECT_TRUE(platform::decodeBmp(good.data(), good.size(), out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.pixels.size(), 4u);

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } refused[] = {
      {"32 bits per pixel", bmpFile(32, 0)},
      {"8 bits per pixel", bmpFile(8, 0)},
      {"run-length compressed", bmpFile(24, 1)},
      {"height 0", bmpFile(24, 0, 0)},
      {"rows stored top-down", bmpFile(24, 0, -2)},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)},
      {"no header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
      {"not a BMP",
       [&] {
         // One changed byte in a file that otherwise decodes, so the signature alone must cause
         // the refusal.
         auto b = good;
         b[0] = 'P';
         return b;
       }()},
  };
  for (const auto& c : refused) {
    platform::BitmapPixels r;
    // A value left from earlier use: a refusal has to clear the result and not just return false.
    r.width = 5;
    EXPECT_FALSE(platform::decodeBmp(c.bytes.data(), c.bytes.size(), r)) << c.what;
    EXPECT_EQ(r.width, 0) << c.what;
    EXPECT_TRUE(r.pixels.empty()) << c.what;
  }
}

// The size read from the headers alone: what decoding gives, and a refusal wherever decoding
// refuses, for a file and for the same bitmap without its file header (a Windows resource).
TEST(BmpDecoder, ReadsTheSizeOnlyWhereDecodingSucceeds) {
  // Three rows make 54 + 24 = 78 bytes; with the last byte gone the headers are whole but the size
  // must still be refused.
  auto tall = bmpFile(24, 0, 3);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } files[] = {
      {"2 x 2", bmpFile(24, 0)},
      {"2 x 3", tall},
      {"32 bits per pixel", bmpFile(32, 0)},
      {"run-length compressed", bmpFile(24, 1)},
      {"height 0", bmpFile(24, 0, 0)},
      {"rows stored top-down", bmpFile(24, 0, -2)},
      {"last row cut short", std::vector<std::uint8_t>(tall.begin(), tall.end() - 1)},
      {"header only", std::vector<std::uint8_t>(tall.begin(), tall.begin() + 54)},
      {"no header", std::vector<std::uint8_t>(tall.begin(), tall.begin() + 20)},
  };
  for (const auto& f : files) {
    platform::BitmapPixels decoded;
    const bool decodes = platform::decodeBmp(f.bytes.data(), f.bytes.size(), decoded);
    // Starting from -1 shows that a refusal writes 0, the size an undecoded BitmapPixels has.
    int width = -1, height = -1;
    EXPECT_EQ(platform::readBmpSize(f.bytes.data(), f.bytes.size(), width, height), decodes)
        << f.what;
    EXPECT_EQ(width, decoded.width) << f.what;
    EXPECT_EQ(height, decoded.height) << f.what;

    // The resource form: the file without its 14-byte file header.
    width = height = -1;
    // The length check comes first so that neither the pointer nor the unsigned size goes below
    // the header. The 20-byte file leaves 6 bytes, too few for an info header.
    const bool dib = f.bytes.size() >= 14 &&
                     platform::readDibSize(f.bytes.data() + 14, f.bytes.size() - 14, width, height);
    EXPECT_EQ(dib, decodes) << f.what;
    EXPECT_EQ(width, decoded.width) << f.what;
    EXPECT_EQ(height, decoded.height) << f.what;
  }
  int width = -1, height = -1;
  EXPECT_FALSE(platform::readBmpSize(nullptr, 0, width, height));
  EXPECT_EQ(width, 0);
  EXPECT_FALSE(platform::readDibSize(nullptr, 0, width, height));
}

}  // namespace
