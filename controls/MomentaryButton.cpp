/*
 * Chooses the lower bitmap picture while the value is non-zero, and turns a left press into value
 * changes reported to the listener. Tracked and single-flip presses both end in the same reset to
 * 0, which is reported even if the value is 0 already.
 */
#include "controls/MomentaryButton.h"

namespace kit {
namespace {
float opposite(float v) { return v == 0.0f ? 1.0f : 0.0f; }
}  // namespace

MomentaryButton::MomentaryButton(const Rect& rect, EditListener* listener, std::int32_t tag,
                                 int imageHeight, KitBitmap* bitmap, Point bitmapOffset)
    : KitControl(rect, listener, tag, bitmap),
      imageHeight_(imageHeight),
      bitmapOffset_(bitmapOffset) {}

void MomentaryButton::draw(DrawContext& context) {
  clampValue();
  if (background() != nullptr) {
    const int y = bitmapOffset_.y + (value() != 0.0f ? imageHeight_ : 0);
    background()->draw(context.surface(), rect(), {bitmapOffset_.x, y}, transparent());
  }
  context.changed(rect());
  setNeedsRedraw(false);
}

void MomentaryButton::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  if (onlyLeftButton(press) && press.modifiers == 0) {
    const float atPress = value();
    trackMouse(press, onlyLeftButton, [&](const platform::PointerState& s) {
      // Both outcomes derive from the value at the press, so further moves inside the button do
      // not flip it again.
      const float next = rect().contains({s.x, s.y}) ? opposite(atPress) : atPress;
      if (next != value()) {
        setValue(next);
        report(&context);
      }
    });
  } else {
    setValue(opposite(value()));
    report(&context);
  }
  setValue(0.0f);
  report(&context);
}

}  // namespace kit
