/*
 * Loads a bitmap resource into a pixel surface and copies regions of it to other surfaces. The
 * module to load from is shared by the whole process and read at each load or size query, so
 * changing it leaves bitmaps already loaded as they are.
 */
#include "controls/KitBitmap.h"

#include <atomic>

#include "platform/BitmapResources.h"

namespace kit {
namespace {
std::atomic<void*> resourceModule{nullptr};
}

void KitBitmap::setResourceModule(void* module) {
  resourceModule.store(module, std::memory_order_relaxed);
}

KitBitmap::KitBitmap(int resourceId) : resourceId_(resourceId) {
  platform::BitmapPixels pixels;
  if (platform::loadBitmapResource(resourceModule.load(std::memory_order_relaxed), resourceId,
                                   pixels)) {
    image_ = PixelSurface(pixels.width, pixels.height, std::move(pixels.pixels));
  }
}

Rect KitBitmap::resourceBounds(int resourceId) {
  int width = 0, height = 0;
  platform::bitmapResourceSize(resourceModule.load(std::memory_order_relaxed), resourceId, width,
                               height);
  return {0, 0, width, height};
}

void KitBitmap::retain() { ++referenceCount_; }

void KitBitmap::release() {
  // The count is not atomic, so threads sharing a bitmap must serialise their calls.
  if (--referenceCount_ == 0) delete this;
}

void KitBitmap::draw(PixelSurface& target, const Rect& destination, Point sourceOffset,
                     bool transparent) const {
  target.copyFrom(image_, destination, sourceOffset, transparent);
}

}  // namespace kit
