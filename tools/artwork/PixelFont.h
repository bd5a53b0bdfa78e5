// A hand-drawn capital font, five pixels tall, for captions too small for an outline font
// (buttons nine pixels high, the scales on the metal). Every pixel is either ink or not, so
// the letters stay sharp at this size.
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

namespace pixelfont {

constexpr int kHeight = 5;
constexpr int kSpacing = 1;  // blank columns between letters

// Width in pixels of the text as drawn (no trailing spacing).
int width(const std::string& text);
// Draws the text with its top left at (x, y). Characters without a glyph are skipped as a
// blank of three columns.
void draw(Canvas& canvas, int x, int y, const std::string& text, Rgb ink);

}  // namespace pixelfont

}  // namespace artwork
