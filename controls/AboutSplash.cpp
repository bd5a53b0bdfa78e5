/*
 * Shows a picture over the window and takes the clicks while it is up. Value and rectangle
 * together tell whether it is open: opening claims the frame's modal place and swaps the small
 * click rectangle for the display one, so presses on the picture arrive here, and closing swaps
 * back. Presses on a choice leave that state alone.
 */
#include "controls/AboutSplash.h"

#include <utility>

#include "controls/KitFrame.h"
#include "controls/TextDrawing.h"

namespace kit {

AboutSplash::AboutSplash(const Rect& clickRect, EditListener* listener, std::int32_t tag,
                         KitBitmap* bitmap, const Rect& displayRect, Point bitmapOffset)
    : KitControl(clickRect, listener, tag, bitmap),
      clickRect_(clickRect),
      displayRect_(displayRect),
      bitmapOffset_(bitmapOffset) {}

void AboutSplash::setChoices(std::vector<SplashChoice> choices, const FontAtlas& font, Rgb ink,
                             int line) {
  choices_ = std::move(choices);
  // Only the address is kept, so the font must outlive this control.
  font_ = &font;
  ink_ = ink;
  line_ = line > 0 ? line : 1;
}

void AboutSplash::setChosen(int index, bool chosen) {
  if (index >= 0 && index < static_cast<int>(choices_.size())) choices_[index].chosen = chosen;
}

void AboutSplash::draw(DrawContext& context) {
  if (value() != 0.0f && background() != nullptr) {
    PixelSurface& surface = context.surface();
    background()->draw(surface, displayRect_, bitmapOffset_, transparent());
    for (const SplashChoice& c : choices_) {
      // Clipped to the picture, so the one rectangle reported as changed below covers all that was
      // drawn.
      const Rect box = c.rect.intersection(displayRect_);
      if (box.empty() || font_ == nullptr) continue;
      drawText(surface, box, c.label.c_str(), *font_, ink_, kAlignCentre);
      if (c.chosen)
        for (int i = 0; i < line_; ++i)
          surface.outline({box.left + i, box.top + i, box.right - i, box.bottom - i}, ink_);
    }
    context.changed(displayRect_);
  }
  setNeedsRedraw(false);
}

void AboutSplash::openNow() {
  // The modal place is claimed before anything is altered, so a refusal leaves the splash closed
  // with its value at 0.
  if (isOpen() || frame() == nullptr || !frame()->setModalControl(this)) return;
  setValue(1.0f);
  clickRect_ = rect();
  setRect(displayRect_);
  frame()->drawControlNow(*this);
  setNeedsRedraw(false);
}

void AboutSplash::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  // Cleared on each left press, so the listener never reads an earlier choice.
  takenChoice_ = -1;
  if (isOpen()) {
    for (std::size_t i = 0; i < choices_.size(); ++i)
      if (choices_[i].rect.contains({press.x, press.y})) {
        // A choice: the splash stays open; the listener decides what it means.
        takenChoice_ = static_cast<int>(i);
        report(&context);
        return;
      }
  }
  setValue(value() == 0.0f ? 1.0f : 0.0f);
  if (value() != 0.0f) {
    // Without a frame, or with another modal control open, nothing more happens: the value
    // reads 1 but the splash is not shown, and the listener is not told.
    if (frame() == nullptr || !frame()->setModalControl(this)) return;
    // Saves where the control stands now, so closing returns it there.
    clickRect_ = rect();
    setRect(displayRect_);
    draw(context);
  } else {
    // The value is already 0, so the full paint below draws no picture and the window's own
    // content covers it.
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
