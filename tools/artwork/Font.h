// Text in Liberation Sans through FreeType: the preview's value texts, which stand in for
// what the editor's displays write at run time, and the captions at scales above 100 %
// (Lettering); at 100 % the captions use PixelFont.
#pragma once

#include <memory>
#include <string>

#include "tools/artwork/Canvas.h"

namespace artwork {

enum class Weight { regular, bold };

class Font {
 public:
  // Throws std::runtime_error when the font file of the fonts-liberation package is missing.
  Font(Weight weight, int pixelHeight);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width of the text's advance in whole pixels, with `extraSpacing` pixels after every
  // letter but the last.
  int width(const std::string& text, int extraSpacing = 0) const;
  // Height of the capital H above the baseline, in pixels, as rendered.
  int capHeight() const;
  // Draws the text with its pen starting at x on the given baseline row; the glyphs' grey
  // levels blend the colour into what is already there, by `opacity` at full coverage.
  void draw(Canvas& canvas, int x, int baseline, const std::string& text, Rgb colour,
            int extraSpacing = 0, double opacity = 1.0) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace artwork
