// Writes 8-bit RGB pictures as PNG: through libpng where the build has it (natively), else
// with our own writer (zlib stored blocks: larger files, the same picture). Written to
// the file named (removed again when the write fails).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// `pixels` holds width x height values 0xRRGGBB, row by row from the top.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error);

}  // namespace render
