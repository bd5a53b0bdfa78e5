// A knob drawn from a film strip: `frameCount` pictures of `frameHeight` rows, one above the
// other, the first for the minimum. Ctrl+click sets the default value; a drag with the left
// button turns it, linearly or by the pointer's angle as the kit-wide knob drag mode and Alt
// decide; arrow keys step it.
#pragma once

#include "controls/KitControl.h"

namespace kit {

// The kit-wide knob drag mode: 2 is linear (circular while Alt is held); every other mode is
// circular (linear while Alt is held). 0 until set.
void setKnobDragMode(int mode);
int knobDragMode();

class FilmstripKnob : public KitControl {
 public:
  FilmstripKnob(const Rect& rect, EditListener* listener, std::int32_t tag, int frameCount,
                int frameHeight, KitBitmap* bitmap, Point bitmapOffset);

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;
  int keyDown(const platform::KeyEvent& key) override { return adjustByArrowKey(key); }

  // The strip's row at which the picture of the current value starts.
  int frameTop() const;

 private:
  void dragLinearly(DrawContext& context, const platform::PointerState& press);
  void dragCircularly(DrawContext& context, const platform::PointerState& press);
  // The value at the pointer's angle around the centre (the gap rule aside).
  float valueAtAngle(int x, int y) const;

  int frameCount_;
  int frameHeight_;
  Point bitmapOffset_;
};

}  // namespace kit
