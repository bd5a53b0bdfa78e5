// A button that is on while held: the bitmap holds, from the bitmap offset down, the released
// picture above the pressed one, each `imageHeight` rows. A plain left press follows the
// pointer (pressed while inside, released outside) and reports every change; a press with
// another button or a modifier flips it once. Either way the value then returns to 0 and the
// listener is told once more.
#pragma once

#include "controls/KitControl.h"

namespace kit {

class MomentaryButton : public KitControl {
 public:
  MomentaryButton(const Rect& rect, EditListener* listener, std::int32_t tag, int imageHeight,
                  KitBitmap* bitmap, Point bitmapOffset);

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;

 private:
  int imageHeight_;
  Point bitmapOffset_;
};

}  // namespace kit
