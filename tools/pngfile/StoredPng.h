// The PNG form the tools and the tests write without libpng: 8-bit RGB, rows unfiltered, the
// image data in stored (uncompressed) deflate blocks; and the checksums and big-endian words
// such a file is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pngfile {

// The CRC-32 of PNG chunks (and zip files): `crc` is the value of the bytes before these.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
// The Adler-32 that ends a zlib stream.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);
std::uint32_t readBigEndian32(const std::uint8_t* bytes);

// The eight bytes every PNG file begins with.
extern const std::uint8_t kSignature[8];

// A whole file of `width` x `height` pixels (0x00RRGGBB, rows from the top, `width` pixels
// each).
std::vector<std::uint8_t> storedPng(int width, int height, const std::uint32_t* pixels);

}  // namespace pngfile
