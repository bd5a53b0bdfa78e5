/*
 * Keeps a control's value in step with what was last drawn, and turns input into reports to the
 * listener. An edit stores a value, clamps it, then reports it if it differs from the last drawn
 * value or a redraw was requested. One test thus decides both drawing and reporting.
 */
#include "controls/KitControl.h"

#include "controls/KitFrame.h"

namespace kit {

KitControl::KitControl(const Rect& rect, EditListener* listener, std::int32_t tag,
                       KitBitmap* background)
    : rect_(rect), listener_(listener), tag_(tag), background_(background) {
  retainBitmap(background_);
}

KitControl::~KitControl() { releaseBitmap(background_); }

void KitControl::setNeedsRedraw(bool needed) {
  if (needed) {
    redrawRequested_.store(true, std::memory_order_relaxed);
    return;
  }
  // Recording the value here keeps reportIfChanged silent until the value moves again or a redraw
  // is requested.
  redrawRequested_.store(false, std::memory_order_relaxed);
  lastDrawnValue_.store(value(), std::memory_order_relaxed);
}

bool KitControl::needsRedraw() const {
  // A NaN value never equals what was drawn, so it is always drawn again.
  return redrawRequested_.load(std::memory_order_relaxed) ||
         !(value() == lastDrawnValue_.load(std::memory_order_relaxed));
}

void KitControl::drawIfNeeded(DrawContext& context) {
  if (needsRedraw()) draw(context);
}

void KitControl::redrawNow() {
  if (frame_ != nullptr) frame_->drawControlNow(*this);
}

void KitControl::mousePressed(DrawContext&, const platform::PointerState&) {}

int KitControl::keyDown(const platform::KeyEvent&) { return -1; }

int KitControl::keyUp(const platform::KeyEvent&) { return -1; }

void KitControl::clampValue() {
  const float v = value();
  // NaN fails both comparisons and is left as it is.
  if (v > maximum_) {
    setValue(maximum_);
  } else if (v < minimum_) {
    setValue(minimum_);
  }
}

void KitControl::reportIfChanged(DrawContext* context) {
  if (needsRedraw()) report(context);
}

void KitControl::report(DrawContext* context) {
  if (listener_ != nullptr) listener_->controlEdited(context, *this);
}

platform::PointerState KitControl::pollPointer() const {
  // The released state fails a test for a held button, so a tracking loop without a frame ends
  // after its first pass.
  return frame_ != nullptr ? frame_->pointerState() : platform::PointerState{};
}

int KitControl::adjustByArrowKey(const platform::KeyEvent& key) {
  float direction;
  switch (key.key) {
    case platform::kKeyLeft:
    case platform::kKeyDown: direction = -1.0f; break;
    case platform::kKeyUp:
    case platform::kKeyRight: direction = 1.0f; break;
    default: return -1;
  }
  const bool fine = (key.modifiers & platform::kShiftKey) != 0;
  const float step = fine ? keyIncrement_ / 10.0f : keyIncrement_;
  // With range 0 to 1 and increment 0.1, Up at 0.95 stores 1.05, which is clamped to 1. Up again
  // at a drawn 1 reports nothing, yet the key still counts as taken.
  setValue(value() + direction * step);
  clampValue();
  reportIfChanged(nullptr);
  return 1;
}

void KitControl::becomeEditControl() {
  if (frame_ != nullptr) frame_->setEditControl(this);
}

void KitControl::idleWhileTracking() {
  if (listener_ != nullptr) listener_->idleWhileTracking();
}

}  // namespace kit
