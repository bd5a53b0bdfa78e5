// Where a control draws: the frame's picture of its window. Every draw names the rectangle
// it changed, and the context shows that rectangle in the window at once (a context without
// a window only collects the pixels, as while the whole frame is painted).
#pragma once

#include "controls/Geometry.h"
#include "controls/PixelSurface.h"
#include "platform/ChildWindow.h"

namespace kit {

class DrawContext {
 public:
  DrawContext(PixelSurface& surface, platform::ChildWindow* window)
      : surface_(surface), window_(window) {}

  PixelSurface& surface() { return surface_; }

  void changed(const Rect& area) {
    if (window_ == nullptr || area.empty()) return;
    window_->present({surface_.pixels().data(), surface_.width(), surface_.height()},
                     {area.left, area.top, area.right, area.bottom});
  }

 private:
  PixelSurface& surface_;
  platform::ChildWindow* window_;
};

}  // namespace kit
