// The editor's background (600 × 198): the brushed-metal frame around the flat panel, with
// every caption and scale, the knob sockets and the filter-type slider's slot.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawBackground();

// Handle top (rows below the slider's top) of the filter-type slider for each filter type,
// top to bottom: the values 1, 0.7, 0.5, 0.3, 0.1 placed as the slider places them.
int filterTypeHandleTop(int type);
extern const char* const kFilterTypeNames[5];

}  // namespace artwork
