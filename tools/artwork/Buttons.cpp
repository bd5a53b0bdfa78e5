#include "tools/artwork/Buttons.h"

#include "tools/artwork/Layout.h"
#include "tools/artwork/Lettering.h"
#include "tools/artwork/Palette.h"

namespace artwork {

namespace {

// One state of a push button in rows top .. top + imageHeight - 1: a dark rim with softened
// corners. Released it is a raised light key lit from the top left; pressed it is sunk and
// dark, its upper and left inner edges in deep shadow and its caption light, one line down
// and right.
void drawPushState(Canvas& c, const Art& art, int top, int imageHeight, const std::string& caption,
                   bool pressed) {
  const Palette& p = art.colours();
  const int w = c.width(), line = art.line();
  const Rect face{line, top + line, w - line, top + imageHeight - line};
  c.fill({0, top, w, top + imageHeight}, pressed ? p.activeFace : p.buttonFace);
  const Rgb rim = pressed ? p.keyInk : p.buttonRim;
  for (int i = 0; i < line; ++i) c.outline({i, top + i, w - i, top + imageHeight - i}, rim);
  for (int x : {0, w - line})
    for (int y : {top, top + imageHeight - line})
      c.fill({x, y, x + line, y + line}, mix(rim, p.panel, 0.55));
  for (int i = 0; i < line; ++i) {
    if (pressed) {
      c.horizontalLine(face.left, face.right - 1, face.top + i, p.keyInk);
      c.verticalLine(face.left + i, face.top, face.bottom - 1, p.keyInk);
    } else {
      c.horizontalLine(face.left, face.right - 1, face.top + i, p.panelLight);
      c.verticalLine(face.left + i, face.top, face.bottom - 1, p.panelLight);
    }
  }
  if (!pressed) {
    const Rgb dim = mix(p.buttonFace, p.buttonRim, 0.3);
    for (int i = 0; i < line; ++i) {
      c.horizontalLine(face.left + line, face.right - 1, face.bottom - 1 - i, dim);
      c.verticalLine(face.right - 1 - i, face.top + line, face.bottom - 1, dim);
    }
  }
  // Centred on the face (odd leftovers go right), pushed one line down and right when pressed.
  const int textWidth = letteringWidth(art, caption);
  const int x = (w - textWidth) / 2 + (pressed ? line : 0);
  const int y = top + (imageHeight - letteringHeight(art)) / 2 + (pressed ? line : 0);
  drawLettering(c, art, x, y, caption, pressed ? p.keyLight : p.panelInk);
}

}  // namespace

Canvas drawPushButton(const Art& art, int width, int imageHeight, const std::string& caption) {
  Canvas c(width, 2 * imageHeight, art.colours().panel);
  drawPushState(c, art, 0, imageHeight, caption, false);
  drawPushState(c, art, imageHeight, imageHeight, caption, true);
  return c;
}

Canvas drawPatternButton(const Art& art, int width, int imageHeight, int digit) {
  const Palette& p = art.colours();
  const int w = width, h = imageHeight, line = art.line();
  Canvas c(w, 2 * h, p.panel);
  const std::string text(1, static_cast<char>('0' + digit));
  const int x = (w - letteringWidth(art, text)) / 2;
  const int y = (h - letteringHeight(art)) / 2;
  // Off: the digit on a quiet raised key of the panel's colour.
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(0, w - 2 - i, i, p.panelLight);
    c.verticalLine(i, 0, h - 2 - i, p.panelLight);
  }
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(1 + i, w - 1, h - 1 - i, p.panelShadow);
    c.verticalLine(w - 1 - i, 1 + i, h - 1, p.panelShadow);
  }
  drawLettering(c, art, x, y, text, p.panelInk);
  // On: the key filled dark inside an ink frame, the digit light: the selected pattern reads
  // at a glance.
  c.fill({line, h + line, w - line, 2 * h - line}, p.activeFace);
  for (int i = 0; i < line; ++i) c.outline({i, h + i, w - i, 2 * h - i}, p.panelInk);
  drawLettering(c, art, x, h + y, text, p.keyLight);
  return c;
}

}  // namespace artwork
