// The editor's background (600 × 198): the brushed-metal frame around the flat panel, with
// every caption and scale, the knob sockets and the filter-type slider's slot.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork {

Canvas drawBackground();

}  // namespace artwork
