// The brushed aluminium of the editor's frame and what is printed or set into it.
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"
#include "tools/artwork/PixelFont.h"

namespace artwork {

// Horizontal grain over the whole canvas, lit from the top left.
void brushMetal(Canvas& canvas);
// A raised edge: lit lines along the top and left of r, shaded lines along its bottom and
// right; `sunken` swaps them (a recess).
void bevel(Canvas& canvas, const Rect& r, bool sunken);
// A slotted screw head centred at (cx, cy).
void drawScrew(Canvas& canvas, double cx, double cy);
// Engraved capitals of the pixel font: dark letters with a lit lower right edge.
void engrave(Canvas& canvas, int x, int y, const std::string& text,
             const pixelfont::Style& style = {});

}  // namespace artwork
