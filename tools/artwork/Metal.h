// The brushed aluminium of the editor's frame and what is printed or set into it, at the
// art's scale.
#pragma once

#include <string>

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"
#include "tools/artwork/Lettering.h"

namespace artwork {

// Horizontal grain over the whole canvas, lit from the top left; its streaks keep their
// length in layout units, its finest grain is one pixel.
void brushMetal(Canvas& canvas, const Art& art);
// A raised edge (in pixels) of the art's line width: lit lines along the top and left of r,
// shaded lines along its bottom and right; `sunken` swaps them (a recess).
void bevel(Canvas& canvas, const Art& art, const Rect& r, bool sunken);
// A slotted screw head centred at (cx, cy), in pixels.
void drawScrew(Canvas& canvas, const Art& art, double cx, double cy);
// Engraved capitals: dark letters with a lit lower right edge; (x, y) in pixels.
void engrave(Canvas& canvas, const Art& art, int x, int y, const std::string& text,
             const Lettering& style = {});

}  // namespace artwork
