/*
 * Measures a line by summing glyph advances, then paints each glyph's coverage bytes through
 * PixelSurface::blend. Measuring and painting skip characters without a glyph alike, which keeps
 * the alignment true to what is drawn.
 */
#include "controls/TextDrawing.h"

namespace kit {

int textWidth(const FontAtlas& font, const char* text) {
  int width = 0;
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    if (const GlyphImage* g = glyphOf(font, *c)) width += g->advance;
  }
  return width;
}

void drawText(PixelSurface& surface, const Rect& box, const char* text, const FontAtlas& font,
              Rgb colour, int alignment) {
  if (text == nullptr) return;
  const int width = textWidth(font, text);
  int x;
  switch (alignment) {
    case kAlignLeft: x = box.left + 1; break;
    // Text wider than the box starts left of it and loses its beginning to the clip, not its end.
    case kAlignRight: x = box.right - width; break;
    default: x = box.left + (box.width() - width) / 2; break;
  }
  const int lineTop = box.top + (box.height() - (font.ascent + font.descent)) / 2;
  const int baseline = lineTop + font.ascent;
  const Rect clip = box.intersection(surface.bounds());
  for (const char* c = text; *c != '\0'; ++c) {
    const GlyphImage* g = glyphOf(font, *c);
    if (g == nullptr) continue;
    const std::uint8_t* coverage = font.coverage + g->offset;
    for (int row = 0; row < g->height; ++row) {
      // The glyph's top counts rows upward from the baseline: with top 6, its row 0 lies 6 rows
      // above.
      const int py = baseline - g->top + row;
      if (py < clip.top || py >= clip.bottom) continue;
      for (int col = 0; col < g->width; ++col) {
        const int px = x + g->left + col;
        if (px < clip.left || px >= clip.right) continue;
        surface.blend(px, py, colour, coverage[row * g->width + col]);
      }
    }
    x += g->advance;
  }
}

}  // namespace kit
