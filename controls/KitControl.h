// The state every control shares: its rectangle, listener and tag, its value and range, and
// the bookkeeping of redraws. A control needs a redraw when its value differs from the value
// it last drew or a redraw was requested; every draw ends with setNeedsRedraw(false).
// The value and the redraw state may be written from another thread than the one drawing
// (the editor passes parameter changes on from any thread), so they are atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "controls/DrawContext.h"
#include "controls/EditListener.h"
#include "controls/Geometry.h"
#include "controls/KitBitmap.h"
#include "platform/ChildWindow.h"

namespace kit {

class KitFrame;

class KitControl {
 public:
  // Retains `background` (which may be null).
  KitControl(const Rect& rect, EditListener* listener, std::int32_t tag, KitBitmap* background);
  KitControl(const KitControl&) = delete;
  KitControl& operator=(const KitControl&) = delete;
  // Releases the bitmaps the control holds.
  virtual ~KitControl();

  // Stored as given, without clamping.
  void setValue(float value) { value_.store(value, std::memory_order_relaxed); }
  float value() const { return value_.load(std::memory_order_relaxed); }
  void setMinimum(float v) { minimum_ = v; }
  void setMaximum(float v) { maximum_ = v; }
  float minimum() const { return minimum_; }
  float maximum() const { return maximum_; }
  void setDefaultValue(float v) { defaultValue_ = v; }
  float defaultValue() const { return defaultValue_; }
  void setKeyIncrement(float v) { keyIncrement_ = v; }
  float keyIncrement() const { return keyIncrement_; }
  void setTransparent(bool t) { transparent_ = t; }
  bool transparent() const { return transparent_; }
  void setMouseEnabled(bool e) { mouseEnabled_ = e; }
  bool mouseEnabled() const { return mouseEnabled_; }

  // true requests a redraw; false clears the request and records the value as drawn.
  void setNeedsRedraw(bool needed);
  bool needsRedraw() const;

  void drawIfNeeded(DrawContext& context);
  virtual void draw(DrawContext& context) = 0;
  // Has the frame draw this control alone on its window at once (nothing without a frame).
  void redrawNow();

  std::int32_t tag() const { return tag_; }
  const Rect& rect() const { return rect_; }
  EditListener* listener() const { return listener_; }
  KitBitmap* background() const { return background_; }
  KitFrame* frame() const { return frame_; }

  // A press inside the control, routed by the frame.
  virtual void mousePressed(DrawContext& context, const platform::PointerState& press);
  // Keys from the host; -1 when the control does not take the key.
  virtual int keyDown(const platform::KeyEvent& key);
  virtual int keyUp(const platform::KeyEvent& key);

 protected:
  void clampValue();
  // Tells the listener about a user edit when a redraw is needed.
  void reportIfChanged(DrawContext* context);
  // Tells the listener whether or not a redraw is needed.
  void report(DrawContext* context);
  void setRect(const Rect& r) { rect_ = r; }
  // The pointer now, through the frame's window (all released without a frame).
  platform::PointerState pollPointer() const;
  void idleWhileTracking();
  void beginEdit() {
    if (listener_ != nullptr) listener_->beginEdit(tag_);
  }
  void endEdit() {
    if (listener_ != nullptr) listener_->endEdit(tag_);
  }
  // A mouse-tracking loop: begin edit; then, while `holding` accepts the pointer state, one
  // pass per state (the first at the press itself, then one per reading of the pointer),
  // each followed by the listener's idleWhileTracking; then end edit.
  template <typename Holding, typename Pass>
  void trackMouse(const platform::PointerState& press, Holding holding, Pass pass) {
    beginEdit();
    for (platform::PointerState s = press; holding(s); s = pollPointer()) {
      pass(s);
      idleWhileTracking();
    }
    endEdit();
  }
  // The arrow keys of knobs and sliders: left and down decrease the value, up and right
  // increase it, by the key increment or a tenth of it with Shift; then the value is clamped
  // and reported without a draw context. Answers 1 for an arrow key, else -1.
  int adjustByArrowKey(const platform::KeyEvent& key);
  // The frame's edit control becomes this control (the target of the arrow keys).
  void becomeEditControl();

 private:
  friend class KitFrame;

  Rect rect_;
  EditListener* listener_;
  std::int32_t tag_;
  std::atomic<float> value_{0.0f};
  float minimum_ = 0.0f;
  float maximum_ = 1.0f;
  float defaultValue_ = 0.5f;
  float keyIncrement_ = 0.1f;
  KitBitmap* background_;
  bool transparent_ = false;
  bool mouseEnabled_ = true;
  std::atomic<float> lastDrawnValue_{1.0f};
  std::atomic<bool> redrawRequested_{false};
  KitFrame* frame_ = nullptr;
};

// Buttons and modifiers of a press or tracking pass.
inline bool onlyLeftButton(const platform::PointerState& s) {
  return s.buttons == platform::kLeftButton;
}
inline bool leftButton(const platform::PointerState& s) {
  return (s.buttons & platform::kLeftButton) != 0;
}
inline bool shiftHeld(const platform::PointerState& s) {
  return (s.modifiers & platform::kShiftKey) != 0;
}
// Exactly the left button with Ctrl, and no other modifier: the default-value click.
inline bool isDefaultValueClick(const platform::PointerState& s) {
  return s.buttons == platform::kLeftButton && s.modifiers == platform::kControlKey;
}

}  // namespace kit
