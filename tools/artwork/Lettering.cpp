/*
 * Measures and draws captions by one of two routes: the pixel font when the art is unscaled, a
 * FreeType face otherwise. Height, width and drawing branch on the same test, so a caption placed
 * by its measurements is drawn with the font that was measured.
 */
#include "tools/artwork/Lettering.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "tools/artwork/Font.h"

namespace artwork {

namespace {

pixelfont::Style pixelStyle(const Lettering& l) { return {l.face, l.tracking, l.size}; }

int pixelRows(const Lettering& l) {
  return (l.face == pixelfont::Face::heading ? pixelfont::kHeadingHeight : pixelfont::kHeight) *
         l.size;
}

// The face whose capital H is `capHeight` rows tall, drawn at its own pixel size.
const Font& fontFor(Weight weight, int capHeight) {
  // Entries are never removed and each font is held by pointer, so returned references stay valid
  // as the map grows.
  static std::map<std::pair<int, int>, std::unique_ptr<Font>> cache;
  const auto key = std::make_pair(static_cast<int>(weight), capHeight);
  auto found = cache.find(key);
  if (found != cache.end()) return *found->second;
  std::unique_ptr<Font> best;
  // Tries each size upwards until the rendered H is tall enough: for 7 rows, from 7 to at most 18.
  // If none reaches it, the last one tried is kept.
  for (int em = capHeight; em <= capHeight * 2 + 4; ++em) {
    auto font = std::make_unique<Font>(weight, em);
    const bool tallEnough = font->capHeight() >= capHeight;
    best = std::move(font);
    if (tallEnough) break;
  }
  return *cache.emplace(key, std::move(best)).first->second;
}

const Font& fontOf(const Art& art, const Lettering& l) {
  return fontFor(l.face == pixelfont::Face::heading ? Weight::bold : Weight::regular,
                 letteringHeight(art, l));
}

// Extra room between letters beyond the face's own spacing, for tracked captions.
int extraSpacing(const Art& art, const Lettering& l) {
  // The face's own advances already hold the normal gap, so only tracking beyond kSpacing is
  // added; tighter tracking gives 0.
  return l.tracking > pixelfont::kSpacing ? art.px((l.tracking - pixelfont::kSpacing) * l.size) : 0;
}

}  // namespace

int letteringHeight(const Art& art, const Lettering& style) {
  return art.unscaled() ? pixelRows(style) : art.scale.length(pixelRows(style));
}

int letteringWidth(const Art& art, const std::string& text, const Lettering& style) {
  if (art.unscaled()) return pixelfont::width(text, pixelStyle(style));
  return fontOf(art, style).width(text, extraSpacing(art, style));
}

void drawLettering(Canvas& canvas, const Art& art, int x, int y, const std::string& text, Rgb ink,
                   const Lettering& style, double opacity) {
  if (art.unscaled()) {
    if (opacity >= 1.0) {
      pixelfont::draw(canvas, x, y, text, ink, pixelStyle(style));
      return;
    }
    // The black text on white serves only as a stencil, so even white ink would work.
    Canvas mask(pixelfont::width(text, pixelStyle(style)), pixelRows(style), kTransparent);
    pixelfont::draw(mask, 0, 0, text, Rgb{0, 0, 0}, pixelStyle(style));
    for (int my = 0; my < mask.height(); ++my)
      for (int mx = 0; mx < mask.width(); ++mx)
        if (mask.at(mx, my) != kTransparent && canvas.inside(x + mx, y + my))
          canvas.set(x + mx, y + my, mix(canvas.at(x + mx, y + my), ink, opacity));
    return;
  }
  const Font& font = fontOf(art, style);
  // The font wants a baseline: with y = 20 and capitals 10 rows tall it is 30, and the H fills
  // rows 20 to 29.
  font.draw(canvas, x, y + letteringHeight(art, style), text, ink, extraSpacing(art, style),
            opacity);
}

}  // namespace artwork
