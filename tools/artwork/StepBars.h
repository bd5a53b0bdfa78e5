// The handles of the step sliders: a bar with a dark top line under 38 transparent rows, so
// that the slider, drawing it 38 rows above its value position, shows a bar growing upward.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawStepBar(Rgb barColour);

}  // namespace artwork
