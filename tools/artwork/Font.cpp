#include "tools/artwork/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace artwork {

namespace {

// Where Debian's fonts-liberation package installs the faces.
const char* fontPath(Weight weight) {
  return weight == Weight::bold ? "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
}

FT_Library library() {
  static FT_Library shared = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType could not start");
    return lib;
  }();
  return shared;
}

// Hinted outlines keep the stems of small captions on whole pixels.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::Font(Weight weight, int pixelHeight) : face_(std::make_unique<Face>()) {
  const char* path = fontPath(weight);
  if (FT_New_Face(library(), path, 0, &face_->face))
    throw std::runtime_error(std::string("cannot open the font ") + path +
                             " (install the package fonts-liberation)");
  if (FT_Set_Pixel_Sizes(face_->face, 0, pixelHeight))
    throw std::runtime_error(std::string("cannot size the font ") + path);
}

Font::~Font() = default;

int Font::width(const std::string& text) const {
  FT_Face face = face_->face;
  long pen = 0;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      pen += kern.x;
    }
    if (FT_Load_Glyph(face, glyph, kLoadFlags)) continue;
    pen += face->glyph->advance.x;
    previous = glyph;
  }
  return static_cast<int>((pen + 32) >> 6);
}

int Font::capHeight() const {
  FT_Face face = face_->face;
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 'H'), kLoadFlags | FT_LOAD_RENDER)) return 0;
  return face->glyph->bitmap_top;
}

void Font::draw(Canvas& canvas, int x, int baseline, const std::string& text, Rgb colour) const {
  FT_Face face = face_->face;
  long pen = static_cast<long>(x) << 6;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      pen += kern.x;
    }
    if (FT_Load_Glyph(face, glyph, kLoadFlags | FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const double coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0;
        // A slight boost keeps dark text on a light ground from looking starved.
        canvas.blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                     std::pow(coverage, 0.8));
      }
    pen += slot->advance.x;
    previous = glyph;
  }
}

}  // namespace artwork
