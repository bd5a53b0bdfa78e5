// The editor's window contents: a child window in the host's window, a background bitmap and
// the controls laid over it. The frame owns its controls (from addControl on) and holds a
// reference on its background bitmap; destroying it destroys the controls, releases the
// bitmap and closes the window.
//
// Painting draws the background at (0, 0), then every control in the order of addition,
// then the modal control once more on top. A press goes to the modal control alone (and only
// inside its rectangle), else to the last-added mouse-enabled control under the pointer.
// Keys go to the edit control (the knob or slider dragged last since the latest press), then
// to the modal control, then to every control from the last added to the first, until one
// answers something other than -1.
//
// The frame's scale is what its controls are drawn at: the controls are given rectangles in
// window pixels (scaled from the layout by kit::Scale), draw bitmaps drawn for that scale,
// and keep the feel of a drag the same at every scale. A press is routed in window pixels,
// and layoutPoint maps it back to the layout. With a focus colour set, a one-line mark is
// drawn round the edit control, just outside its rectangle.
#pragma once

#include <memory>
#include <vector>

#include "controls/DrawContext.h"
#include "controls/EditListener.h"
#include "controls/Geometry.h"
#include "controls/KitBitmap.h"
#include "controls/KitControl.h"
#include "controls/PixelSurface.h"
#include "controls/Scale.h"
#include "platform/ChildWindow.h"

namespace kit {

class KitFrame : private platform::ChildWindowEvents {
 public:
  // Opens the child window of the rectangle's size in `parentWindow` (see
  // platform::createChildWindow). `editor` is kept for the editor's use; may be null.
  KitFrame(const Rect& rect, void* parentWindow, EditListener* editor);
  KitFrame(const KitFrame&) = delete;
  KitFrame& operator=(const KitFrame&) = delete;
  ~KitFrame() override;

  // Drops every control and the background, and gives the frame and its window the size of
  // `rect`: the window itself stays (the host's handle to it stays good), and the frame is
  // built up again as a new one is, without a focus mark until one is set.
  void restart(const Rect& rect);
  // Retains the bitmap (null allowed) and releases the previous one.
  void setBackgroundBitmap(KitBitmap* bitmap);
  // Appends the control; the frame owns it from then on. Null is ignored.
  void addControl(KitControl* control);

  // A null control clears the modal control; another one is refused (false) while a modal
  // control is set.
  bool setModalControl(KitControl* control);
  KitControl* modalControl() const { return modal_; }
  KitControl* editControl() const { return editControl_; }
  // Moves the focus mark (when there is one) to the new edit control.
  void setEditControl(KitControl* control);

  void setScale(const Scale& scale) { scale_ = scale; }
  const Scale& scale() const { return scale_; }
  // The layout point whose scaled span holds a window pixel.
  Point layoutPoint(Point pixel) const { return scale_.toLayout(pixel); }

  // The colour of the mark round the edit control; none, the default, draws no mark.
  void setFocusColour(const Rgb* colour);
  // The rectangle the mark is drawn along the inside of, or an empty one without a mark.
  Rect focusRect() const;

  // Draws everything and shows it.
  void paint();
  // Draws one control at once, whether or not it needs a redraw, and shows it.
  void drawControlNow(KitControl& control);
  // Answers 1 when a control took the key, else -1.
  int keyDown(const platform::KeyEvent& key);
  int keyUp(const platform::KeyEvent& key);
  // Handles the window's pending events (the editor's idle calls it).
  void processWindowEvents();
  // The pointer now, for the controls' tracking loops.
  platform::PointerState pointerState();

  const Rect& rect() const { return rect_; }
  EditListener* editor() const { return editor_; }
  void* parentWindow() const { return parentWindow_; }
  const PixelSurface& surface() const { return surface_; }
  const std::vector<KitControl*>& controls() const { return controls_; }
  platform::ChildWindow* window() const { return window_.get(); }

 private:
  // platform::ChildWindowEvents
  void paintWindow() override { paint(); }
  void mousePressed(const platform::PointerState& press) override;
  int keyPressed(const platform::KeyEvent& key, bool down) override {
    return down ? keyDown(key) : keyUp(key);
  }
  void systemScaleChanged() override {
    if (editor_ != nullptr) editor_->systemScaleChanged();
  }

  void present(const Rect& area);
  void drawFocus();
  void showFocusMoves();
  using KeyHandler = int (KitControl::*)(const platform::KeyEvent&);
  int offerKey(KeyHandler handler, const platform::KeyEvent& key);

  Rect rect_;
  void* parentWindow_;
  EditListener* editor_;
  PixelSurface surface_;
  KitBitmap* background_ = nullptr;
  std::vector<KitControl*> controls_;
  KitControl* modal_ = nullptr;
  KitControl* editControl_ = nullptr;
  Scale scale_;
  bool showsFocus_ = false;
  Rgb focusColour_;
  KitControl* focusShownOn_ = nullptr;  // where paint last drew the mark
  std::unique_ptr<platform::ChildWindow> window_;
};

}  // namespace kit
