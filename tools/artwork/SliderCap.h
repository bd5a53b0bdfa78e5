// The cap of the filter-type slider: a small metal block with a grip line at its middle.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawSliderCap();

}  // namespace artwork
