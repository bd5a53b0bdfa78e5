/*
 * Converts the value to a handle row for drawing, and a pointer row back to a value while
 * dragging. Both directions apply the minimum-at-bottom style, so a change to one needs the
 * matching change in the other. The handle rows computed for drawing also decide whether a press
 * grabs the handle.
 */
#include "controls/StepSlider.h"

#include <algorithm>

namespace kit {

StepSlider::StepSlider(const Rect& rect, EditListener* listener, std::int32_t tag, int topOfTravel,
                       int bottomOfTravel, KitBitmap* handle, KitBitmap* background,
                       Point backgroundOffset, int style)
    : KitControl(rect, listener, tag, background),
      topOfTravel_(topOfTravel),
      travel_(bottomOfTravel - topOfTravel),
      handle_(nullptr),
      backgroundOffset_(backgroundOffset),
      style_(style) {
  // The setter passes the old pointer to releaseBitmap, so handle_ has to be null before this
  // call.
  setHandleBitmap(handle);
}

StepSlider::~StepSlider() { releaseBitmap(handle_); }

void StepSlider::setHandleBitmap(KitBitmap* handle) {
  // Retaining first matters when the same bitmap is set again: releasing first could drop its last
  // reference.
  retainBitmap(handle);
  releaseBitmap(handle_);
  handle_ = handle;
  handleWidth_ = handle_ != nullptr ? handle_->width() : 1;
  handleHeight_ = handle_ != nullptr ? handle_->height() : 1;
}

float StepSlider::positionOfValue() const {
  return (style_ & kSliderMinimumAtBottom) != 0 ? 1.0f - value() : value();
}

int StepSlider::handleTop() const {
  const int upperBound = (topOfTravel_ - rect().top) + handleOffset_.y;
  // Held within a range that truncates safely; NaN goes to the upper bound.
  float along = static_cast<float>(travel_) * positionOfValue();
  // Written as a negated comparison because every ordered comparison with NaN is false; a plain
  // "less than" would let NaN reach the cast to int, which is undefined for it.
  if (!(along > -1.0e6f)) along = -1.0e6f;
  if (along > 1.0e6f) along = 1.0e6f;
  // With travel 28, no offset and the minimum at the bottom, value 0.25 gives position 0.75 and
  // row 21.
  return std::max(static_cast<int>(along) + handleOffset_.y, upperBound);
}

int StepSlider::handleBottom() const {
  const int upperBound = (topOfTravel_ - rect().top) + handleOffset_.y;
  return std::min(handleTop() + handleHeight_, upperBound + travel_ + handleHeight_);
}

void StepSlider::draw(DrawContext& context) {
  // Drawn off-screen first: what lies under the control, the background region, the handle.
  const Rect r = rect();
  PixelSurface image(r.width(), r.height());
  image.copyFrom(context.surface(), image.bounds(), {r.left, r.top}, false);
  if (background() != nullptr) {
    background()->draw(image, image.bounds(), backgroundOffset_, transparent());
  }
  if (handle_ != nullptr) {
    const int top = handleTop();
    const Rect handleArea{handleOffset_.x, top, handleOffset_.x + handleWidth_, handleBottom()};
    handle_->draw(image, handleArea, {0, 0}, true);
  }
  // An opaque copy suffices, since the image began as the surface's own pixels; handle rows
  // outside the control were already clipped by the image.
  context.surface().copyFrom(image, r, {0, 0}, false);
  context.changed(r);
  setNeedsRedraw(false);
}

void StepSlider::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  if (isDefaultValueClick(press)) {
    setValue(defaultValue());
    reportIfChanged(&context);
    return;
  }
  // The reference row: the pointer there gives the position 0 of the travel.
  int reference = rect().top + handleOffset_.y;
  if (jumpToClick_) {
    // Puts the pointer near the handle's middle: a handle of 10 rows adds 4, so its row 4 lies
    // under the pointer.
    reference += handleHeight_ / 2 - 1;
  } else {
    const Rect handleArea{rect().left + handleOffset_.x, rect().top + handleTop(),
                          rect().left + handleOffset_.x + handleWidth_,
                          rect().top + handleBottom()};
    if (!handleArea.contains({press.x, press.y})) return;
    // Adds the row at which the handle was hit, so that row stays under the pointer during the
    // drag.
    reference += press.y - handleArea.top;
  }
  becomeEditControl();
  const bool minimumAtBottom = (style_ & kSliderMinimumAtBottom) != 0;
  float anchor = value();
  bool fine = shiftHeld(press);
  trackMouse(press, leftButton, [&](const platform::PointerState& s) {
    // Shift going down (or held from the press) fixes the anchor; without it the anchor
    // follows the value.
    if (shiftHeld(s) && !fine) anchor = value();
    // Updated after the test above, which needs the previous state to notice Shift going down.
    fine = shiftHeld(s);
    if (!fine) anchor = value();
    float v =
        travel_ != 0 ? static_cast<float>(s.y - reference) / static_cast<float>(travel_) : 0.0f;
    if (minimumAtBottom) v = 1.0f - v;
    // With anchor 0.5, a pointer value of 0.9 becomes 0.54.
    if (fine) v = anchor + (v - anchor) / shiftZoom_;
    setValue(v);
    // A pointer beyond the travel gives a value out of range, so the clamp comes before the
    // report.
    clampValue();
    reportIfChanged(&context);
  });
}

}  // namespace kit
