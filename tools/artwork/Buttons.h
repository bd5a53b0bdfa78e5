// The buttons on the panel: captioned push buttons (released image above the pressed one)
// and the pattern number buttons (off above on).
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawPushButton(int width, const std::string& caption);
Canvas drawPatternButton(int digit);

}  // namespace artwork
