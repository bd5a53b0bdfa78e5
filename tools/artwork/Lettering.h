// The artwork's captions at any scale. At 100 % they are the pixel font's hand-drawn
// capitals; at every other scale the same words are drawn afresh for that size in Liberation
// Sans (the face of the kit's own type), its capitals as tall as the pixel font's scaled:
// regular for the small face, bold for the heading face. Nothing is enlarged from 100 %.
#pragma once

#include <string>

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"
#include "tools/artwork/PixelFont.h"

namespace artwork {

struct Lettering {
  pixelfont::Face face = pixelfont::Face::small;
  int tracking = pixelfont::kSpacing;  // blank columns between letters at 100 %
  int size = 1;                        // the pixel font's block size at 100 %
};

// Height of the capitals in pixels at the art's scale.
int letteringHeight(const Art& art, const Lettering& style = {});
// Width of the text as drawn.
int letteringWidth(const Art& art, const std::string& text, const Lettering& style = {});
// Draws the text with the top left of its capitals at (x, y), in pixels. `opacity` below 1
// mixes the ink into what lies beneath (the lit edge of engraved letters).
void drawLettering(Canvas& canvas, const Art& art, int x, int y, const std::string& text, Rgb ink,
                   const Lettering& style = {}, double opacity = 1.0);

}  // namespace artwork
