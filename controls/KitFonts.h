// The kit's fonts: eight glyph atlases, rasterised once from Arial-metric faces by
// tools/fontgen and compiled in (resources/fonts), so every build draws the same text.
//
//   id      0          1     2     3     4     5     6     7
//   face    Sans bold  Sans  Sans  Sans  Sans  Sans  Sans  Symbol (Greek in the ASCII range)
//   pixels  12         18    14    12    11    10    9     13
//
// The pixel height is the em size. At a larger scale the editor's displays write font 6 at its
// scaled size (11, 14, 16 and 18 pixels), each rasterised for that size. Each atlas holds the
// printable ASCII characters 32 to 126; the symbol font maps them as the classic Symbol encoding
// does ('a' is alpha).
#pragma once

#include <cstdint>

#include "controls/Scale.h"

namespace kit {

struct GlyphImage {
  std::int16_t advance;  // pixels to the next character's origin
  std::int16_t left;     // from the origin to the image's left column
  std::int16_t top;      // from the baseline up to the image's top row
  std::uint8_t width;
  std::uint8_t height;
  std::uint32_t offset;  // of the image's first coverage byte, rows top to bottom
};

struct FontAtlas {
  const char* face;
  int pixelHeight;
  int ascent;                    // baseline below the line's top
  int descent;                   // line's bottom below the baseline
  const GlyphImage* glyphs;      // characters kFirstCharacter .. kLastCharacter
  const std::uint8_t* coverage;  // 0 none .. 255 full
};

constexpr int kFontCount = 8;
constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 126;
constexpr int kDefaultFontId = 3;

// Ids outside 0..7 get the default font 3.
const FontAtlas& kitFont(int id);
// The same face at the id's size times the scale (rounded half up), drawn for that size;
// where no atlas holds that size, the atlas of the same face nearest to it.
const FontAtlas& kitFont(int id, const Scale& scale);
// The glyph of a character, or null for a character outside the atlas.
const GlyphImage* glyphOf(const FontAtlas& font, char character);

}  // namespace kit
