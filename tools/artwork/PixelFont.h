// The artwork's one type family: hand-drawn capitals in which every pixel is either ink or
// not, so every caption is pixel-sharp at 1x. Two faces share its square design and its
// one-pixel letter spacing:
//   small   5 rows, one-pixel strokes: button, status and knob captions, the scales;
//   heading 6 rows, two-pixel stems: the section headings and the brand.
// A scale draws each pixel as a square (the about panel's title).
#pragma once

#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

namespace pixelfont {

enum class Face { small, heading };

constexpr int kHeight = 5;         // rows of the small face
constexpr int kHeadingHeight = 6;  // rows of the heading face
constexpr int kSpacing = 1;        // blank columns between letters

struct Style {
  Face face = Face::small;
  int tracking = kSpacing;  // blank columns between letters
  int scale = 1;
};

int height(const Style& style);
// Width in pixels of the text as drawn (no trailing spacing).
int width(const std::string& text, const Style& style = {});
// Draws the text with its top left at (x, y). Characters without a glyph are skipped as a
// blank of three columns (of the small face; four of the heading face).
void draw(Canvas& canvas, int x, int y, const std::string& text, Rgb ink, const Style& style = {});

}  // namespace pixelfont

}  // namespace artwork
