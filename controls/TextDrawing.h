// One line of text from the kit's glyph atlases. The line (ascent plus descent of the font)
// is centred vertically in the box, rounding toward the box's top edge as integer division
// does; horizontally the text is placed one pixel from the left edge, centred, or flush
// with the right edge. Nothing is drawn outside the box. Characters that the atlas does not
// hold take no room and draw nothing.
#pragma once

#include "controls/Geometry.h"
#include "controls/KitFonts.h"
#include "controls/PixelSurface.h"

namespace kit {

enum TextAlignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// The width of the text in pixels: the sum of the advances.
int textWidth(const FontAtlas& font, const char* text);

// Other alignment numbers centre the text.
void drawText(PixelSurface& surface, const Rect& box, const char* text, const FontAtlas& font,
              Rgb colour, int alignment);

}  // namespace kit
