// The handles of the step sliders: a bar with a dark top line under transparent rows (38 at
// 100 %), so that the slider, drawing it that many rows above its value position, shows a
// bar growing upward. The bar is as wide as the narrowest column and tall enough for the
// longest travel at the art's scale; its height is 2 × clear rows + 3, so the slider's
// reference row is its own top at every scale.
#pragma once

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

// The transparent rows above the bar's top line.
int stepBarClearRows(const Art& art);
Canvas drawStepBar(const Art& art, Rgb barColour);

}  // namespace artwork
