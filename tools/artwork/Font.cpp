#include "tools/artwork/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>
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

// Up to this size captions are fully hinted, with whole-pixel advances, which keeps small
// bold capitals dense and evenly spaced; larger text keeps its natural shapes and spacing.
constexpr int kLargestHintedSize = 9;

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  bool hinted = false;
  ~Face() {
    if (face) FT_Done_Face(face);
  }

  // Loads and renders a glyph in grey levels; false when the face cannot.
  bool render(FT_UInt glyph) const {
    const FT_Int32 flags =
        hinted ? FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT : FT_LOAD_TARGET_LIGHT;
    return FT_Load_Glyph(face, glyph, flags) == 0 &&
           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  }
  // Advance of the loaded glyph in 1/64 pixel: hinted for small captions, exact otherwise.
  long advance() const {
    return hinted ? face->glyph->advance.x : (face->glyph->linearHoriAdvance + 512) >> 10;
  }
  // Calls `glyphAt` with every rendered glyph and the pen position (1/64 pixel) where it
  // starts; returns the pen position after the text.
  long layOut(const std::string& text, long pen, int extraSpacing,
              const std::function<void(FT_GlyphSlot, long)>& glyphAt) const {
    FT_UInt previous = 0;
    for (unsigned char ch : text) {
      if (previous) pen += static_cast<long>(extraSpacing) << 6;
      const FT_UInt glyph = FT_Get_Char_Index(face, ch);
      if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kern;
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0) pen += kern.x;
      }
      if (!render(glyph)) continue;
      if (glyphAt) glyphAt(face->glyph, pen);
      pen += advance();
      previous = glyph;
    }
    return pen;
  }
};

Font::Font(Weight weight, int pixelHeight) : face_(std::make_unique<Face>()) {
  const char* path = fontPath(weight);
  if (FT_New_Face(library(), path, 0, &face_->face))
    throw std::runtime_error(std::string("cannot open the font ") + path +
                             " (install the package fonts-liberation)");
  if (FT_Set_Pixel_Sizes(face_->face, 0, pixelHeight))
    throw std::runtime_error(std::string("cannot size the font ") + path);
  face_->hinted = pixelHeight <= kLargestHintedSize;
}

Font::~Font() = default;

int Font::width(const std::string& text, int extraSpacing) const {
  return static_cast<int>((face_->layOut(text, 0, extraSpacing, nullptr) + 32) >> 6);
}

int Font::capHeight() const {
  if (!face_->render(FT_Get_Char_Index(face_->face, 'H'))) return 0;
  return face_->face->glyph->bitmap_top;
}

void Font::draw(Canvas& canvas, int x, int baseline, const std::string& text, Rgb colour,
                int extraSpacing, double opacity) const {
  face_->layOut(text, static_cast<long>(x) << 6, extraSpacing, [&](FT_GlyphSlot slot, long pen) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const double coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0;
        // A slight boost keeps dark text on a light ground from looking starved.
        canvas.blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                     opacity * std::pow(coverage, 0.8));
      }
  });
}

}  // namespace artwork
