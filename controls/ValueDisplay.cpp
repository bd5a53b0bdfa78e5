/*
 * Turns the control's value into text and paints it over a bitmap region or a filled, bordered
 * box. Drawing formats the text afresh from the current value, so no string is kept between draws.
 * The control is built with a null listener and tag 0.
 */
#include "controls/ValueDisplay.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "controls/KitFrame.h"
#include "controls/TextDrawing.h"

namespace kit {

ValueDisplay::ValueDisplay(const Rect& rect, KitBitmap* background, int style)
    : KitControl(rect, nullptr, 0, background), style_(style) {}

void ValueDisplay::formatText(char (&text)[kDisplayTextCapacity]) const {
  // Clearing first keeps the formatter's contract; one that writes nothing leaves an empty text.
  std::memset(text, 0, sizeof text);
  const float v = value();
  if (formatter_ != nullptr) {
    formatter_(v, text);
    // Forces an end on a text that filled the whole buffer.
    text[kDisplayTextCapacity - 1] = '\0';
  } else if (std::isnan(v)) {
    // The C libraries of the two systems spell these differently; the display does not.
    std::strcpy(text, "nan");
  } else if (std::isinf(v)) {
    std::strcpy(text, v > 0 ? "inf" : "-inf");
  } else {
    // Even the largest float takes 39 digits, a point and two decimals, so nothing is cut off.
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(v));
  }
}

void ValueDisplay::draw(DrawContext& context) {
  char text[kDisplayTextCapacity];
  formatText(text);
  PixelSurface& surface = context.surface();
  if (background() != nullptr) {
    background()->draw(surface, rect(), backgroundOffset_, transparent());
  } else {
    surface.fill(rect(), fillColour_);
    // Drawn after the fill, which would otherwise cover it, since the border lies inside the same
    // rectangle.
    surface.outline(rect(), borderColour_);
  }
  // Without a frame there is no scale to ask for, so the font is looked up by its ID alone.
  const FontAtlas& font =
      frame() != nullptr ? kitFont(fontId_, frame()->scale()) : kitFont(fontId_);
  drawText(surface, rect(), text, font, textColour_, alignment_);
  context.changed(rect());
  setNeedsRedraw(false);
}

}  // namespace kit
