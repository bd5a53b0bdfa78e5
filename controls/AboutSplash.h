// A click area that opens a picture over the window: a left click opens it as the frame's
// modal control over its display rectangle, where the next click closes it again.
#pragma once

#include "controls/KitControl.h"

namespace kit {

class AboutSplash : public KitControl {
 public:
  AboutSplash(const Rect& clickRect, EditListener* listener, std::int32_t tag, KitBitmap* bitmap,
              const Rect& displayRect, Point bitmapOffset);

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;

 private:
  Rect clickRect_;
  Rect displayRect_;
  Point bitmapOffset_;
};

}  // namespace kit
