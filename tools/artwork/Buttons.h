// The buttons on the panel: captioned push buttons (released image above the pressed one)
// and the pattern number buttons (off above on), each image of the given size in pixels.
#pragma once

#include <string>

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawPushButton(const Art& art, int width, int imageHeight, const std::string& caption);
Canvas drawPatternButton(const Art& art, int width, int imageHeight, int digit);

}  // namespace artwork
