// A picture loaded from the library's bitmap resources by numeric id, shared by reference
// counting: it starts with one reference, `retain` adds one and `release` drops one and frees
// the bitmap at zero. A missing or unreadable resource gives a 0 x 0 bitmap that draws nothing.
// Pure white is the transparent colour of every bitmap.
#pragma once

#include <cstdint>

#include "controls/Geometry.h"
#include "controls/PixelSurface.h"

namespace kit {

class KitBitmap {
 public:
  explicit KitBitmap(int resourceId);
  KitBitmap(const KitBitmap&) = delete;
  KitBitmap& operator=(const KitBitmap&) = delete;

  void retain();
  // Releasing a bitmap that is already freed is the caller's fault and not detected.
  void release();

  int resourceId() const { return resourceId_; }
  std::int32_t width() const { return image_.width(); }
  std::int32_t height() const { return image_.height(); }
  std::int32_t referenceCount() const { return referenceCount_; }
  const PixelSurface& image() const { return image_; }

  // Draws the region of destination's size at `sourceOffset` into `destination`; transparent
  // draws leave the target under white pixels unchanged.
  void draw(PixelSurface& target, const Rect& destination, Point sourceOffset,
            bool transparent) const;

  // {0, 0, width, height} of a KitBitmap of `resourceId` (empty where it would be), read
  // from the resource's header without loading its pixels.
  static Rect resourceBounds(int resourceId);

  // The module whose resources are loaded (Windows: an HMODULE). Null, the default, is the
  // module that holds the kit: the plug-in inside a host, the program itself in a test.
  static void setResourceModule(void* module);

 private:
  ~KitBitmap() = default;

  int resourceId_;
  std::int32_t referenceCount_ = 1;
  PixelSurface image_;
};

// Retains and releases that accept null.
inline void retainBitmap(KitBitmap* b) {
  if (b != nullptr) b->retain();
}
inline void releaseBitmap(KitBitmap* b) {
  if (b != nullptr) b->release();
}

}  // namespace kit
