/*
 * Draws the background and controls into one off-screen surface, shows that surface in the child
 * window, and routes the window's presses and keys to the controls. The edit control links these
 * paths: a press clears it, a control that starts a drag sets it again, keys try it first, and the
 * focus mark follows it. The modal and edit pointers do not own their controls, so they are
 * cleared before the controls are deleted.
 */
#include "controls/KitFrame.h"

#include <algorithm>

namespace kit {

KitFrame::KitFrame(const Rect& rect, void* parentWindow, EditListener* editor)
    : rect_(rect),
      parentWindow_(parentWindow),
      editor_(editor),
      surface_(rect.width(), rect.height()) {
  window_ = platform::createChildWindow(parentWindow, surface_.width(), surface_.height(), *this);
}

KitFrame::~KitFrame() {
  modal_ = nullptr;
  editControl_ = nullptr;
  for (KitControl* c : controls_) delete c;
  controls_.clear();
  releaseBitmap(background_);
  window_.reset();
}

// Nothing is painted here; the caller adds controls and paints afterwards.
void KitFrame::restart(const Rect& rect) {
  modal_ = nullptr;
  editControl_ = nullptr;
  focusShownOn_ = nullptr;
  showsFocus_ = false;
  for (KitControl* c : controls_) delete c;
  controls_.clear();
  releaseBitmap(background_);
  background_ = nullptr;
  rect_ = rect;
  surface_ = PixelSurface(rect.width(), rect.height());
  if (window_) window_->resize(surface_.width(), surface_.height());
}

void KitFrame::setBackgroundBitmap(KitBitmap* bitmap) {
  // Retaining first keeps the bitmap alive when the same one is set again and the frame holds its
  // last reference.
  retainBitmap(bitmap);
  releaseBitmap(background_);
  background_ = bitmap;
}

void KitFrame::addControl(KitControl* control) {
  if (control == nullptr) return;
  control->frame_ = this;
  controls_.push_back(control);
}

bool KitFrame::setModalControl(KitControl* control) {
  if (control != nullptr && modal_ != nullptr) return false;
  modal_ = control;
  return true;
}

void KitFrame::paint() {
  // Without a window in the context, controls draw to the surface alone, and the finished picture
  // is shown once at the end.
  DrawContext offScreen(surface_, nullptr);
  if (background_ != nullptr) {
    background_->draw(surface_, {0, 0, background_->width(), background_->height()}, {0, 0}, false);
  }
  for (KitControl* c : controls_) c->draw(offScreen);
  drawFocus();
  if (modal_ != nullptr) modal_->draw(offScreen);
  present(surface_.bounds());
}

void KitFrame::setEditControl(KitControl* control) {
  editControl_ = control;
  showFocusMoves();
}

void KitFrame::showFocusMoves() {
  // The old mark lies on the background: the whole frame is painted anew, which happens
  // once a press at most, never while a control is dragged.
  if (showsFocus_ && focusShownOn_ != editControl_) paint();
}

void KitFrame::setFocusColour(const Rgb* colour) {
  showsFocus_ = colour != nullptr;
  if (colour != nullptr) focusColour_ = *colour;
}

Rect KitFrame::focusRect() const {
  if (!showsFocus_ || editControl_ == nullptr || modal_ != nullptr) return {};
  const int line = std::max(1, scale_.length(1));
  const Rect r = editControl_->rect();
  // With a line of 2, a control at (10, 10, 50, 50) gets the mark (8, 8, 52, 52).
  return {r.left - line, r.top - line, r.right + line, r.bottom + line};
}

void KitFrame::drawFocus() {
  // Recorded even when no mark is drawn, since showFocusMoves compares against it and would
  // otherwise paint again for an unchanged edit control.
  focusShownOn_ = editControl_;
  const Rect mark = focusRect();
  if (mark.empty()) return;
  const int line = std::max(1, scale_.length(1));
  // Each pass moves one pixel inward, so the last outline lies just outside the control.
  for (int i = 0; i < line; ++i)
    surface_.outline({mark.left + i, mark.top + i, mark.right - i, mark.bottom - i}, focusColour_);
}

void KitFrame::drawControlNow(KitControl& control) {
  DrawContext context(surface_, window_.get());
  control.draw(context);
}

void KitFrame::present(const Rect& area) {
  if (window_ != nullptr) {
    window_->present({surface_.pixels().data(), surface_.width(), surface_.height()},
                     {area.left, area.top, area.right, area.bottom});
  }
}

void KitFrame::mousePressed(const platform::PointerState& press) {
  constexpr int kAnyButton =
      platform::kLeftButton | platform::kMiddleButton | platform::kRightButton;
  if ((press.buttons & kAnyButton) == 0) return;
  // Cleared without painting: if the press starts a new drag of the marked control, the pointer is
  // back before showFocusMoves compares it, and no repaint is needed.
  editControl_ = nullptr;
  const Point at{press.x, press.y};
  KitControl* target = nullptr;
  if (modal_ != nullptr) {
    if (modal_->rect().contains(at)) target = modal_;
  } else {
    // Later controls are painted over earlier ones, so the search runs backwards to find the one
    // on top.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      if ((*it)->mouseEnabled() && (*it)->rect().contains(at)) {
        target = *it;
        break;
      }
    }
  }
  if (target != nullptr) {
    DrawContext context(surface_, window_.get());
    // A control that tracks the mouse runs its whole drag inside this call, which returns only
    // when the drag ends.
    target->mousePressed(context, press);
  }
  // A press that did not start a drag takes the mark away.
  showFocusMoves();
}

// The edit and modal controls may also be in the list, so a control that answers -1 can be offered
// the same key again.
int KitFrame::offerKey(KeyHandler handler, const platform::KeyEvent& key) {
  if (editControl_ != nullptr) {
    const int answer = (editControl_->*handler)(key);
    if (answer != -1) return answer;
  }
  if (modal_ != nullptr) {
    const int answer = (modal_->*handler)(key);
    if (answer != -1) return answer;
  }
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const int answer = ((*it)->*handler)(key);
    if (answer != -1) return answer;
  }
  return -1;
}

int KitFrame::keyDown(const platform::KeyEvent& key) { return offerKey(&KitControl::keyDown, key); }

int KitFrame::keyUp(const platform::KeyEvent& key) { return offerKey(&KitControl::keyUp, key); }

void KitFrame::processWindowEvents() {
  if (window_ != nullptr) window_->processEvents();
}

platform::PointerState KitFrame::pointerState() {
  return window_ != nullptr ? window_->pointerState() : platform::PointerState{};
}

}  // namespace kit
