// Writes 8-bit RGB pictures as PNG: through libpng where the build has it (natively), else
// with our own writer (zlib stored blocks: larger files, the same picture). Written to a
// temporary file and renamed into place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// `pixels` holds width x height values 0xRRGGBB, row by row from the top.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string& error);

}  // namespace render
