// The about panel (463 × 164 at 100 %), opened over the flat panel by a click on the
// question mark.
#pragma once

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawAboutPanel(const Art& art);

}  // namespace artwork
