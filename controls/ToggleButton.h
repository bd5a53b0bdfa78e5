// An on/off button: the bitmap holds the off picture above the on picture, each half its
// height; 0 shows off, every other value on. A left click (with any modifiers) flips what it
// shows: 0 becomes 1, anything else 0; the listener is always told.
#pragma once

#include "controls/KitControl.h"

namespace kit {

class ToggleButton : public KitControl {
 public:
  ToggleButton(const Rect& rect, EditListener* listener, std::int32_t tag, KitBitmap* bitmap);

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;
};

}  // namespace kit
