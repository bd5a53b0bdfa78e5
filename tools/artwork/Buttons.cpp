#include "tools/artwork/Buttons.h"

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/PixelFont.h"

namespace artwork {

namespace {

constexpr int kImage = layout::kButtonImageHeight;  // 9
constexpr Rgb kFace = {166, 186, 176};              // a touch lighter than the panel
constexpr Rgb kRim = {62, 72, 67};
// A pressed or selected button turns dark, its caption light: the panel's ink inverted.
constexpr Rgb kActiveFace = {52, 62, 57};

// One state of a push button in rows top .. top + 8: a dark rim with softened corners. Released
// it is a raised light key lit from the top left; pressed it is sunk and dark, its upper and
// left inner edges in deep shadow and its caption light, one pixel down and right.
void drawPushState(Canvas& c, int top, const std::string& caption, bool pressed) {
  const int w = c.width();
  const Rect face{1, top + 1, w - 1, top + kImage - 1};
  c.fill({0, top, w, top + kImage}, pressed ? kActiveFace : kFace);
  c.outline({0, top, w, top + kImage}, pressed ? palette::kKeyInk : kRim);
  for (int x : {0, w - 1})
    for (int y : {top, top + kImage - 1})
      c.set(x, y, mix(pressed ? palette::kKeyInk : kRim, palette::kPanel, 0.55));
  if (pressed) {
    c.horizontalLine(face.left, face.right - 1, face.top, palette::kKeyInk);
    c.verticalLine(face.left, face.top, face.bottom - 1, palette::kKeyInk);
  } else {
    c.horizontalLine(face.left, face.right - 1, face.top, palette::kPanelLight);
    c.verticalLine(face.left, face.top, face.bottom - 1, palette::kPanelLight);
    const Rgb dim = mix(kFace, kRim, 0.3);
    c.horizontalLine(face.left + 1, face.right - 1, face.bottom - 1, dim);
    c.verticalLine(face.right - 1, face.top + 1, face.bottom - 1, dim);
  }
  // Centred on the face (odd leftovers go right), pushed one pixel down and right when pressed.
  const int textWidth = pixelfont::width(caption);
  const int x = (w - textWidth) / 2 + (pressed ? 1 : 0);
  const int y = top + 2 + (pressed ? 1 : 0);
  pixelfont::draw(c, x, y, caption, pressed ? palette::kKeyLight : palette::kPanelInk);
}

}  // namespace

Canvas drawPushButton(int width, const std::string& caption) {
  Canvas c(width, 2 * kImage, palette::kPanel);
  drawPushState(c, 0, caption, false);
  drawPushState(c, kImage, caption, true);
  return c;
}

Canvas drawPatternButton(int digit) {
  Canvas c(kImage, 2 * kImage, palette::kPanel);
  const std::string text(1, static_cast<char>('0' + digit));
  const int x = (kImage - pixelfont::width(text)) / 2;
  // Off: the digit on a quiet raised key of the panel's colour.
  c.horizontalLine(0, kImage - 2, 0, palette::kPanelLight);
  c.verticalLine(0, 0, kImage - 2, palette::kPanelLight);
  c.horizontalLine(1, kImage - 1, kImage - 1, palette::kPanelShadow);
  c.verticalLine(kImage - 1, 1, kImage - 1, palette::kPanelShadow);
  pixelfont::draw(c, x, 2, text, palette::kPanelInk);
  // On: the key filled dark inside an ink frame, the digit light: the selected pattern reads
  // at a glance.
  c.fill({1, kImage + 1, kImage - 1, 2 * kImage - 1}, kActiveFace);
  c.outline({0, kImage, kImage, 2 * kImage}, palette::kPanelInk);
  pixelfont::draw(c, x, kImage + 2, text, palette::kKeyLight);
  return c;
}

}  // namespace artwork
