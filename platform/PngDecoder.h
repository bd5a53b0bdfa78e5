// Decoding of the PNG files in which the editor's artwork at the larger scales and in the
// Clear look is kept: 8-bit RGB, not interlaced, the five row filters. Anything else (other
// colour types or depths, a damaged or cut file, a wrong chunk check sum, a side over 32768
// pixels) is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/BitmapResources.h"

namespace platform {

// Answers false and leaves `out` empty for data that is not such a file.
bool decodePng(const std::uint8_t* data, std::size_t size, BitmapPixels& out);

// The size in the file's header, without decoding its pixels; false, with both 0, for a
// header decodePng refuses (the rest of the file is not looked at).
bool readPngSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

}  // namespace platform
