// The PNG files the tools and tests write (tools/pngfile): their checksums, and the files read
// back by the plug-in's own decoder, over more than one stored block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/PngDecoder.h"
#include "tools/pngfile/StoredPng.h"

namespace {

const std::uint8_t* bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(StoredPng, ChecksumsAreTheStandardOnes) {
  EXPECT_EQ(pngfile::crc32(bytes("123456789"), 9), 0xCBF43926u);
  EXPECT_EQ(pngfile::crc32(bytes("6789"), 4, pngfile::crc32(bytes("12345"), 5)), 0xCBF43926u);
  EXPECT_EQ(pngfile::crc32(nullptr, 0), 0u);
  EXPECT_EQ(pngfile::adler32(bytes("Wikipedia"), 9), 0x11E60398u);
  EXPECT_EQ(pngfile::adler32(nullptr, 0), 1u);
  std::vector<std::uint8_t> word;
  pngfile::appendBigEndian32(word, 0x89ABCDEFu);
  EXPECT_EQ(word, (std::vector<std::uint8_t>{0x89, 0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(pngfile::readBigEndian32(word.data()), 0x89ABCDEFu);
}

// 200 x 120 pixels make 72120 bytes of rows: two stored blocks.
TEST(StoredPng, FilesReadBackThroughThePluginsDecoder) {
  for (const auto& size : {std::pair<int, int>{200, 120}, std::pair<int, int>{3, 1}}) {
    const int width = size.first, height = size.second;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xffffffu;
    const std::vector<std::uint8_t> file = pngfile::storedPng(width, height, pixels.data());
    ASSERT_EQ(std::memcmp(file.data(), pngfile::kSignature, 8), 0);
    platform::BitmapPixels decoded;
    ASSERT_TRUE(platform::decodePng(file.data(), file.size(), decoded)) << width;
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    EXPECT_EQ(decoded.pixels, pixels) << width;
  }
}

}  // namespace
