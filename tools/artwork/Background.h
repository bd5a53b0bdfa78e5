// The editor's background (600 × 198 at 100 %): the brushed-metal frame around the flat
// panel, with every caption and scale, the knob sockets and the filter-type slider's slot.
#pragma once

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawBackground(const Art& art);

// The filter-type cap's top in pixels below the slider's top for each type from top to
// bottom (LP1 .. BAND), placed as the slider places them at the art's scale.
int filterTypeHandleTop(const Art& art, int type);

}  // namespace artwork
