// A vertical slider: a handle bitmap moving over a background region. The travel runs
// `bottomOfTravel - topOfTravel` pixels; with style bit 0x40 the minimum lies at the bottom.
// A click jumps the handle to the pointer (or, without jump-to-click, the handle is grabbed
// where it was hit); Shift makes the drag ten times finer; Ctrl+click sets the default value.
#pragma once

#include "controls/KitControl.h"

namespace kit {

constexpr int kSliderMinimumAtBottom = 0x40;

class StepSlider : public KitControl {
 public:
  // Retains `handle` and `background` (either may be null).
  StepSlider(const Rect& rect, EditListener* listener, std::int32_t tag, int topOfTravel,
             int bottomOfTravel, KitBitmap* handle, KitBitmap* background, Point backgroundOffset,
             int style);
  ~StepSlider() override;

  void setJumpToClick(bool jump) { jumpToClick_ = jump; }
  void setHandleOffset(Point offset) { handleOffset_ = offset; }
  // Retains the new handle, releases the old one and takes over the new one's size.
  void setHandleBitmap(KitBitmap* handle);
  KitBitmap* handleBitmap() const { return handle_; }

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;
  int keyDown(const platform::KeyEvent& key) override { return adjustByArrowKey(key); }

  // The handle's drawn rows relative to the control's top: its top (after raising to the
  // travel's upper bound) and its bottom (exclusive, after the cut).
  int handleTop() const;
  int handleBottom() const;

 private:
  float positionOfValue() const;

  int topOfTravel_;
  int travel_;
  KitBitmap* handle_;
  Point backgroundOffset_;
  int style_;
  Point handleOffset_{0, 0};
  int handleWidth_ = 1;
  int handleHeight_ = 1;
  bool jumpToClick_ = true;
  float shiftZoom_ = 10.0f;
};

}  // namespace kit
