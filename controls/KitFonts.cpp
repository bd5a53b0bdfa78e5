/*
 * Looks up compiled-in glyph atlases by font id, by the size nearest to a scaled height, and
 * glyphs within them by character code.
 */
#include "controls/KitFonts.h"

#include <cstdlib>
#include <cstring>

namespace kit {
namespace {
#include "resources/fonts/KitFontAtlases.inc"
}  // namespace

const FontAtlas& kitFont(int id) {
  return kFontAtlases[id >= 0 && id < kFontCount ? id : kDefaultFontId];
}

const FontAtlas& kitFont(int id, const Scale& scale) {
  const FontAtlas& base = kitFont(id);
  const int wanted = scale.length(base.pixelHeight);
  const FontAtlas* best = &base;
  auto consider = [&](const FontAtlas& a) {
    if (std::strcmp(a.face, base.face) != 0) return;
    // The strict comparison lets the base atlas, then the earlier one, win a tie. Font 6, 9 pixels
    // high, wants 14 at a scale of 1.5.
    if (std::abs(a.pixelHeight - wanted) < std::abs(best->pixelHeight - wanted)) best = &a;
  };
  for (const FontAtlas& a : kFontAtlases) consider(a);
  for (const FontAtlas& a : kScaledFontAtlases) consider(a);
  return *best;
}

const GlyphImage* glyphOf(const FontAtlas& font, char character) {
  const int code = static_cast<unsigned char>(character);
  if (code < kFirstCharacter || code > kLastCharacter) return nullptr;
  // The array starts at the space, so 'A' (65) is entry 33.
  return &font.glyphs[code - kFirstCharacter];
}

}  // namespace kit
