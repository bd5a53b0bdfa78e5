#include "controls/ToggleButton.h"

namespace kit {

ToggleButton::ToggleButton(const Rect& rect, EditListener* listener, std::int32_t tag,
                           KitBitmap* bitmap)
    : KitControl(rect, listener, tag, bitmap) {}

void ToggleButton::draw(DrawContext& context) {
  if (background() != nullptr) {
    const int onTop = value() == 0.0f ? 0 : background()->height() / 2;
    background()->draw(context.surface(), rect(), {0, onTop}, transparent());
  }
  context.changed(rect());
  setNeedsRedraw(false);
}

void ToggleButton::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  // The click flips what the button shows: every value but 0 shows (and so switches) on.
  setValue(value() == 0.0f ? 1.0f : 0.0f);
  idleWhileTracking();
  report(&context);
}

}  // namespace kit
