// PNG output: the previews, and every bitmap set but the 100 % Classic one (BMP files).
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

// Throws std::runtime_error naming the file when it cannot be written.
void writePng(const Canvas& picture, const std::string& path);

}  // namespace artwork
