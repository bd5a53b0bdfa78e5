/*
 * Looks up compiled-in glyph atlases by font id and glyphs by character code, checking the range
 * before each index.
 */
#include "controls/KitFonts.h"

namespace kit {
namespace {
#include "resources/fonts/KitFontAtlases.inc"
}  // namespace

const FontAtlas& kitFont(int id) {
  return kFontAtlases[id >= 0 && id < kFontCount ? id : kDefaultFontId];
}

const GlyphImage* glyphOf(const FontAtlas& font, char character) {
  const int code = static_cast<unsigned char>(character);
  if (code < kFirstCharacter || code > kLastCharacter) return nullptr;
  // The table starts at the space, so 'A' (65) is entry 33.
  return &font.glyphs[code - kFirstCharacter];
}

}  // namespace kit
