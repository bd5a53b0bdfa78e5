// What the controls tell the editor: user edits, the passes of their mouse-tracking loops,
// and the beginning and end of a drag of a tag (which the editor hands on to the host as the
// start and end of a gesture).
#pragma once

#include <cstdint>

namespace kit {

class DrawContext;
class KitControl;

class EditListener {
 public:
  virtual ~EditListener() = default;
  // A user edit; `context` is null for key edits, which come without a window to draw on.
  virtual void controlEdited(DrawContext* context, KitControl& control) = 0;
  // Called on every pass of a mouse-tracking loop.
  virtual void idleWhileTracking() = 0;
  virtual void beginEdit(std::int32_t tag) = 0;
  virtual void endEdit(std::int32_t tag) = 0;
  // The frame's window heard that the system's scale may have changed. Nothing by default.
  virtual void systemScaleChanged() {}
};

}  // namespace kit
