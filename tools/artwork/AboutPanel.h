// The about panel (463 × 164), opened over the flat panel by a click on the question mark.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawAboutPanel();

}  // namespace artwork
