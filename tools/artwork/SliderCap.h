// The cap of the filter-type slider: a small metal block with a grip line at its middle,
// 19 × 12 at 100 %.
#pragma once

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawSliderCap(const Art& art);

}  // namespace artwork
