#include "controls/AboutSplash.h"

#include "controls/KitFrame.h"

namespace kit {

AboutSplash::AboutSplash(const Rect& clickRect, EditListener* listener, std::int32_t tag,
                         KitBitmap* bitmap, const Rect& displayRect, Point bitmapOffset)
    : KitControl(clickRect, listener, tag, bitmap),
      clickRect_(clickRect),
      displayRect_(displayRect),
      bitmapOffset_(bitmapOffset) {}

void AboutSplash::draw(DrawContext& context) {
  if (value() != 0.0f && background() != nullptr) {
    background()->draw(context.surface(), displayRect_, bitmapOffset_, transparent());
    context.changed(displayRect_);
  }
  setNeedsRedraw(false);
}

void AboutSplash::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  setValue(value() == 0.0f ? 1.0f : 0.0f);
  if (value() != 0.0f) {
    // Without a frame, or with another modal control open, nothing more happens: the value
    // reads 1 but the splash is not shown, and the listener is not told.
    if (frame() == nullptr || !frame()->setModalControl(this)) return;
    clickRect_ = rect();
    setRect(displayRect_);
    draw(context);
  } else {
    setRect(clickRect_);
    if (frame() != nullptr) {
      frame()->setModalControl(nullptr);
      frame()->paint();
    }
  }
  report(&context);
  setNeedsRedraw(true);
}

}  // namespace kit
