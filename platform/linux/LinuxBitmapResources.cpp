// Bitmap resources on Linux: the BMP and PNG files embedded into this binary, decoded like
// Windows decodes its BITMAP and RCDATA resources.
#include "platform/BitmapResources.h"
#include "platform/BmpDecoder.h"
#include "platform/PngDecoder.h"
#include "platform/linux/EmbeddedBitmaps.h"

namespace platform {
namespace {

// Zero-initialised before any constructor runs, so registration order does not matter.
const EmbeddedBitmap* embeddedList = nullptr;

}  // namespace

EmbeddedBitmap::EmbeddedBitmap(int id, const std::uint8_t* bytes, std::size_t size)
    : id_(id), bytes_(bytes), size_(size), next_(embeddedList) {
  embeddedList = this;
}

const EmbeddedBitmap* EmbeddedBitmap::find(int id) {
  const EmbeddedBitmap* found = nullptr;
  // The list runs from the last registered to the first; the first registered wins.
  for (const EmbeddedBitmap* e = embeddedList; e != nullptr; e = e->next_) {
    if (e->id_ == id) found = e;
  }
  return found;
}

bool loadBitmapResource(void*, int id, BitmapPixels& out) {
  out = BitmapPixels{};
  const EmbeddedBitmap* file = EmbeddedBitmap::find(id);
  if (file == nullptr) return false;
  // BMP files (the 100 % Classic set) as Windows loads its BITMAP resources; PNG files (every
  // other set) as Windows loads them from its RCDATA resources.
  if (file->size() >= 2 && file->bytes()[0] == 'B' && file->bytes()[1] == 'M')
    return decodeBmp(file->bytes(), file->size(), out);
  return decodePng(file->bytes(), file->size(), out);
}

bool bitmapResourceSize(void*, int id, int& width, int& height) {
  width = height = 0;
  const EmbeddedBitmap* file = EmbeddedBitmap::find(id);
  if (file == nullptr) return false;
  if (file->size() >= 2 && file->bytes()[0] == 'B' && file->bytes()[1] == 'M')
    return readBmpSize(file->bytes(), file->size(), width, height);
  return readPngSize(file->bytes(), file->size(), width, height);
}

}  // namespace platform
