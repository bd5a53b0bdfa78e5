#include "controls/FilmstripKnob.h"

#include <atomic>
#include <cmath>

#include "controls/KitFrame.h"

namespace kit {
namespace {

std::atomic<int> kitKnobDragMode{0};
constexpr int kLinearDragMode = 2;

}  // namespace

void setKnobDragMode(int mode) { kitKnobDragMode.store(mode, std::memory_order_relaxed); }
int knobDragMode() { return kitKnobDragMode.load(std::memory_order_relaxed); }

FilmstripKnob::FilmstripKnob(const Rect& rect, EditListener* listener, std::int32_t tag,
                             int frameCount, int frameHeight, KitBitmap* bitmap, Point bitmapOffset)
    : KitControl(rect, listener, tag, bitmap),
      frameCount_(frameCount),
      frameHeight_(frameHeight),
      bitmapOffset_(bitmapOffset) {}

int FilmstripKnob::frameTop() const {
  if (frameCount_ < 2 || frameHeight_ <= 0) return 0;
  const int total = frameHeight_ * (frameCount_ - 1);
  const float v = value();
  // Negative values and NaN show the first frame, values at or past the end the last.
  if (!(v >= 0.0f)) return 0;
  const float p = v * static_cast<float>(total);
  if (p >= static_cast<float>(total)) return total;
  return static_cast<int>(p) / frameHeight_ * frameHeight_;
}

void FilmstripKnob::draw(DrawContext& context) {
  if (background() != nullptr) {
    background()->draw(context.surface(), rect(), {bitmapOffset_.x, bitmapOffset_.y + frameTop()},
                       transparent());
  }
  context.changed(rect());
  setNeedsRedraw(false);
}

void FilmstripKnob::mousePressed(DrawContext& context, const platform::PointerState& press) {
  if (!leftButton(press)) return;
  if (isDefaultValueClick(press)) {
    setValue(defaultValue());
    reportIfChanged(&context);
    return;
  }
  const bool alt = (press.modifiers & platform::kAltKey) != 0;
  const bool linear = (knobDragMode() == kLinearDragMode) != alt;
  if (linear) {
    dragLinearly(context, press);
  } else {
    dragCircularly(context, press);
  }
}

void FilmstripKnob::dragLinearly(DrawContext& context, const platform::PointerState& press) {
  becomeEditControl();
  const float scale = frame() != nullptr ? static_cast<float>(frame()->scale().factor()) : 1.0f;
  // The drag runs from an anchor; a change of Shift moves the anchor to the current point
  // and value, so the rate changes without a jump.
  platform::PointerState anchor = press;
  float anchorValue = value();
  bool fine = shiftHeld(press);
  trackMouse(press, leftButton, [&](const platform::PointerState& s) {
    if (shiftHeld(s) != fine) {
      fine = shiftHeld(s);
      anchor = s;
      anchorValue = value();
    }
    // The same hand movement turns the knob as far at every scale.
    const float pixelsPerRange = (fine ? 300.0f : 200.0f) * scale;
    const int distance = (s.x - anchor.x) - (s.y - anchor.y);
    setValue(anchorValue + static_cast<float>(distance) * (maximum() - minimum()) / pixelsPerRange);
    clampValue();
    reportIfChanged(&context);
  });
}

float FilmstripKnob::valueAtAngle(int x, int y) const {
  constexpr double kPi = 3.14159265358979323846;
  const double cx = rect().left + rect().width() / 2.0;
  const double cy = rect().top + rect().height() / 2.0;
  // Counterclockwise from the right with y up, in degrees; the pointer at the centre reads 0.
  const double angle = std::atan2(cy - y, x - cx) * 180.0 / kPi;
  double clockwise = 225.0 - angle;  // from lower left, 45 .. 405
  if (clockwise >= 360.0) clockwise -= 360.0;
  const float range = maximum() - minimum();
  if (clockwise <= 270.0) return minimum() + static_cast<float>(clockwise / 270.0) * range;
  // The gap at the bottom: its right half (next to the maximum) reads the maximum.
  return clockwise < 315.0 ? maximum() : minimum();
}

void FilmstripKnob::dragCircularly(DrawContext& context, const platform::PointerState& press) {
  becomeEditControl();
  trackMouse(press, leftButton, [&](const platform::PointerState& s) {
    const float before = value();
    float next = valueAtAngle(s.x, s.y);
    // Across the gap the value stays at the end it came from.
    const float halfRange = (maximum() - minimum()) / 2.0f;
    if (next - before > halfRange) {
      next = minimum();
    } else if (before - next > halfRange) {
      next = maximum();
    }
    setValue(next);
    clampValue();
    reportIfChanged(&context);
  });
}

}  // namespace kit
