// Classic Windows bitmap files: 24 bits per pixel, BITMAPINFOHEADER, bottom-up rows padded
// to 4 bytes, the format the resource compiler embeds and GDI loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artwork/Canvas.h"

namespace artwork {

std::vector<std::uint8_t> encodeBmp(const Canvas& picture);
// Throws std::runtime_error naming the file when it cannot be written.
void writeBmp(const Canvas& picture, const std::string& path);

}  // namespace artwork
