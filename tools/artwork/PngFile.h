// PNG output for the preview pictures (the editor's bitmaps themselves are BMP files).
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

// Throws std::runtime_error naming the file when it cannot be written.
void writePng(const Canvas& picture, const std::string& path);

}  // namespace artwork
