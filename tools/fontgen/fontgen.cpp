// Rasterises the control kit's eight fonts into glyph atlases and writes them as C++ data
// (resources/fonts/KitFontAtlases.inc), which the kit compiles in. Run it only when the
// fonts or this tool change; the plug-in never loads a font.
//
//   fontgen OUTPUT.inc SANS.ttf SANS-BOLD.ttf SYMBOL.ttf [PREVIEW.pgm]
//
// Sans: an Arial-metric face (Liberation Sans); symbol: a face with Greek and mathematical
// signs (DejaVu Sans), laid onto the ASCII codes as the classic Symbol encoding does. Glyphs
// are hinted by the face's own instructions and rendered in black and white: at 9 to 18
// pixels that keeps every stroke on whole pixels, crisp in the 7-pixel-high displays.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 126;

struct FontSpec {
  int faceIndex;  // 0 sans, 1 sans bold, 2 symbol
  int pixelHeight;
};

// The kit's font table, by id.
const FontSpec kFonts[] = {{1, 12}, {0, 18}, {0, 14}, {0, 12}, {0, 11}, {0, 10}, {0, 9}, {2, 13}};

// The editor's value displays write in font 6; at the larger scales they write in the same
// face at the scaled size (rounded half up), rasterised for that size. Sizes that the table
// already holds are not repeated.
constexpr int kScaledFontId = 6;
constexpr int kScalePercents[] = {125, 150, 175, 200};

std::vector<FontSpec> scaledFonts() {
  std::vector<FontSpec> out;
  const FontSpec base = kFonts[kScaledFontId];
  for (int percent : kScalePercents) {
    const FontSpec spec{base.faceIndex, (base.pixelHeight * percent + 50) / 100};
    bool present = false;
    for (const FontSpec& f : kFonts)
      present = present || (f.faceIndex == spec.faceIndex && f.pixelHeight == spec.pixelHeight);
    for (const FontSpec& f : out)
      present = present || (f.faceIndex == spec.faceIndex && f.pixelHeight == spec.pixelHeight);
    if (!present) out.push_back(spec);
  }
  return out;
}

// The classic Symbol encoding of the ASCII range, as Unicode code points.
char32_t symbolCodePoint(int code) {
  static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                     0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                     0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
  static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                     0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                     0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
  if (code >= 'A' && code <= 'Z') return upper[code - 'A'];
  if (code >= 'a' && code <= 'z') return lower[code - 'a'];
  switch (code) {
    case 0x22: return 0x2200;  // for all
    case 0x24: return 0x2203;  // there exists
    case 0x27: return 0x220B;  // contains as member
    case 0x2A: return 0x2217;  // asterisk operator
    case 0x2D: return 0x2212;  // minus
    case 0x40: return 0x2245;  // approximately equal
    case 0x5C: return 0x2234;  // therefore
    case 0x5E: return 0x22A5;  // perpendicular
    case 0x60: return 0x203E;  // overline (the radical extender)
    case 0x7E: return 0x223C;  // tilde operator
    default: return static_cast<char32_t>(code);
  }
}

struct Glyph {
  int advance, left, top, width, height;
  std::size_t offset;
};

struct Atlas {
  std::string face;
  int pixelHeight, ascent, descent;
  std::vector<Glyph> glyphs;
  std::vector<std::uint8_t> coverage;
};

bool rasterise(FT_Face face, const FontSpec& spec, Atlas& atlas) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixelHeight)) != 0) return false;
  atlas.face = std::string(face->family_name) + (spec.faceIndex == 1 ? " Bold" : "");
  atlas.pixelHeight = spec.pixelHeight;
  // Line metrics from the face's design units, rounded to whole pixels.
  const double unitsToPixels = static_cast<double>(spec.pixelHeight) / face->units_per_EM;
  atlas.ascent = static_cast<int>(std::lround(face->ascender * unitsToPixels));
  atlas.descent = static_cast<int>(std::lround(-face->descender * unitsToPixels));
  for (int code = kFirst; code <= kLast; ++code) {
    const char32_t cp = spec.faceIndex == 2 ? symbolCodePoint(code) : static_cast<char32_t>(code);
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) std::cerr << "fontgen: no glyph for U+" << std::hex << cp << std::dec << "\n";
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g{static_cast<int>((slot->advance.x + 32) >> 6),
            slot->bitmap_left,
            slot->bitmap_top,
            static_cast<int>(bitmap.width),
            static_cast<int>(bitmap.rows),
            atlas.coverage.size()};
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char* bits = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                            ? (bits[col >> 3] >> (7 - (col & 7))) & 1
                            : bits[col] >= 128;
        atlas.coverage.push_back(on ? 255 : 0);
      }
    }
    atlas.glyphs.push_back(g);
  }
  return true;
}

// The first `tableCount` atlases are the font table by id; the rest are the scaled sizes.
void writeAtlases(std::ostream& out, const std::vector<Atlas>& atlases, std::size_t tableCount) {
  out << "// Glyph atlases of the control kit's fonts, written by tools/fontgen. Do not edit:\n"
         "// run the tool again (see tools/fontgen/README.md).\n"
         "// NOLINTBEGIN\n";
  for (std::size_t i = 0; i < atlases.size(); ++i) {
    const Atlas& a = atlases[i];
    out << "\n// Font " << i << ": " << a.face << ", " << a.pixelHeight << " pixels.\n";
    out << "const std::uint8_t kCoverage" << i << "[] = {";
    for (std::size_t k = 0; k < a.coverage.size(); ++k) {
      if (k % 24 == 0) out << "\n   ";
      out << ' ' << static_cast<int>(a.coverage[k]) << ',';
    }
    if (a.coverage.empty()) out << "0";
    out << "\n};\n";
    out << "const GlyphImage kGlyphs" << i << "[] = {\n";
    for (std::size_t k = 0; k < a.glyphs.size(); ++k) {
      const Glyph& g = a.glyphs[k];
      out << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width << ", "
          << g.height << ", " << g.offset << "},  // " << (kFirst + static_cast<int>(k)) << "\n";
    }
    out << "};\n";
  }
  auto entry = [&](std::size_t i) {
    const Atlas& a = atlases[i];
    out << "    {\"" << a.face << "\", " << a.pixelHeight << ", " << a.ascent << ", " << a.descent
        << ", kGlyphs" << i << ", kCoverage" << i << "},\n";
  };
  out << "\nconst FontAtlas kFontAtlases[kFontCount] = {\n";
  for (std::size_t i = 0; i < tableCount; ++i) entry(i);
  out << "};\n";
  out << "\n// The display font at the larger scales' sizes that the table does not hold.\n";
  out << "constexpr int kScaledFontCount = " << atlases.size() - tableCount << ";\n";
  out << "const FontAtlas kScaledFontAtlases[kScaledFontCount] = {\n";
  for (std::size_t i = tableCount; i < atlases.size(); ++i) entry(i);
  out << "};\n// NOLINTEND\n";
}

// A picture of every atlas, one line of text per font, for a human to look at.
void writePreview(const std::string& path, const std::vector<Atlas>& atlases) {
  const int width = 760;
  std::vector<int> lineTops;
  int height = 4;
  for (const Atlas& a : atlases) {
    lineTops.push_back(height);
    height += a.ascent + a.descent + 4;
  }
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, 255);
  for (std::size_t i = 0; i < atlases.size(); ++i) {
    const Atlas& a = atlases[i];
    int x = 4;
    const int baseline = lineTops[i] + a.ascent;
    for (const Glyph& g : a.glyphs) {
      for (int r = 0; r < g.height; ++r) {
        for (int c = 0; c < g.width; ++c) {
          const int px = x + g.left + c;
          const int py = baseline - g.top + r;
          if (px >= 0 && px < width && py >= 0 && py < height &&
              a.coverage[g.offset + r * g.width + c]) {
            image[static_cast<std::size_t>(py) * width + px] = 0;
          }
        }
      }
      x += g.advance;
    }
  }
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << width << ' ' << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: fontgen OUTPUT.inc SANS.ttf SANS-BOLD.ttf SYMBOL.ttf [PREVIEW.pgm]\n";
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 1;
  FT_Face faces[3];
  for (int i = 0; i < 3; ++i) {
    if (FT_New_Face(library, argv[2 + i], 0, &faces[i]) != 0) {
      std::cerr << "fontgen: cannot open " << argv[2 + i] << "\n";
      return 1;
    }
  }
  std::vector<Atlas> atlases;
  std::vector<FontSpec> specs(std::begin(kFonts), std::end(kFonts));
  for (const FontSpec& spec : scaledFonts()) specs.push_back(spec);
  for (const FontSpec& spec : specs) {
    Atlas atlas;
    if (!rasterise(faces[spec.faceIndex], spec, atlas)) {
      std::cerr << "fontgen: rasterising failed\n";
      return 1;
    }
    atlases.push_back(std::move(atlas));
  }
  std::ostringstream text;
  writeAtlases(text, atlases, std::size(kFonts));
  std::ofstream out(argv[1], std::ios::binary);
  out << text.str();
  if (!out) {
    std::cerr << "fontgen: cannot write " << argv[1] << "\n";
    return 1;
  }
  if (argc > 5) writePreview(argv[5], atlases);
  for (FT_Face f : faces) FT_Done_Face(f);
  FT_Done_FreeType(library);
  return 0;
}
