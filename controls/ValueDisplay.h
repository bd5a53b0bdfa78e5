// A text showing a value: the formatter's text (or the value with "%2.2f" without one) on one
// line over the background region of the display's size, or over a fill with a border when
// there is no background bitmap. Takes presses but does nothing with them.
#pragma once

#include "controls/KitControl.h"

namespace kit {

// Writes the text of `value` into `text`, a buffer of kDisplayTextCapacity characters whose
// first character is already NUL.
using ValueFormatter = void (*)(float value, char* text);
constexpr int kDisplayTextCapacity = 256;

class ValueDisplay : public KitControl {
 public:
  // Retains `background` (which may be null). The style 0 is plain text; other style bits
  // are kept and have no effect.
  ValueDisplay(const Rect& rect, KitBitmap* background, int style);

  void setFontId(int id) { fontId_ = id; }
  void setTextColour(Rgb c) { textColour_ = c; }
  void setFillColour(Rgb c) { fillColour_ = c; }
  void setBorderColour(Rgb c) { borderColour_ = c; }
  // 0 left (one pixel from the left edge), 1 centred, 2 right.
  void setTextAlignment(int alignment) { alignment_ = alignment; }
  void setBackgroundOffset(Point offset) { backgroundOffset_ = offset; }
  void setFormatter(ValueFormatter formatter) { formatter_ = formatter; }
  int style() const { return style_; }

  // The text the display shows for its value now.
  void formatText(char (&text)[kDisplayTextCapacity]) const;

  void draw(DrawContext& context) override;

 private:
  int style_;
  int fontId_ = 3;
  int alignment_ = 1;
  Rgb textColour_{0, 0, 0};
  Rgb fillColour_{255, 255, 255};
  Rgb borderColour_{0, 0, 0};
  Point backgroundOffset_{0, 0};
  ValueFormatter formatter_ = nullptr;
};

}  // namespace kit
