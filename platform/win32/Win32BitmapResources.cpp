// Bitmap resources on Windows: the BITMAP resources of a module, read back as 32-bit
// top-down pixels, and PNG files kept as RCDATA resources, decoded by our own decoder.
#include <windows.h>

#include "platform/BitmapResources.h"
#include "platform/BmpDecoder.h"
#include "platform/PngDecoder.h"
#include "platform/win32/OwnModule.h"

namespace platform {
namespace {

HMODULE resourceModule(void* module) {
  return module != nullptr ? static_cast<HMODULE>(module) : ownModule();
}

// A PNG file kept as an RCDATA resource (every set but the 100 % Classic one).
bool loadPngResource(HMODULE source, int id, BitmapPixels& out) {
  HRSRC found = FindResourceA(source, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(source, found);
  const DWORD size = SizeofResource(source, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  return bytes != nullptr && decodePng(static_cast<const std::uint8_t*>(bytes), size, out);
}

}  // namespace

bool loadBitmapResource(void* module, int id, BitmapPixels& out) {
  out = BitmapPixels{};
  HMODULE source = resourceModule(module);
  if (id < 0 || id > 0xffff) return false;
  auto* bitmap = static_cast<HBITMAP>(
      LoadImageA(source, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return loadPngResource(source, id, out);
  // A DIB section keeps the stored depth: only 24-bit bitmaps are taken, as on Linux.
  DIBSECTION section{};
  bool loaded = false;
  if (GetObjectA(bitmap, sizeof section, &section) == sizeof section &&
      section.dsBm.bmBitsPixel == 24 && section.dsBmih.biCompression == BI_RGB &&
      section.dsBmih.biHeight > 0 && section.dsBm.bmWidth > 0 && section.dsBm.bmHeight > 0) {
    const int width = section.dsBm.bmWidth;
    const int height = section.dsBm.bmHeight;
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = width;
    request.bmiHeader.biHeight = -height;  // top-down rows
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    loaded = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), out.pixels.data(), &request,
                       DIB_RGB_COLORS) == height;
    ReleaseDC(nullptr, screen);
    if (loaded) {
      for (auto& p : out.pixels) p &= 0x00ffffffu;  // BGRX: the unused byte is not colour
      out.width = width;
      out.height = height;
    } else {
      out = BitmapPixels{};
    }
  }
  DeleteObject(bitmap);
  return loaded;
}

// A BITMAP resource holds the bitmap without its file header: the info header, the colour
// table and the rows, which LoadImageA would turn into a DIB section that loadBitmapResource
// takes under the same conditions as readDibSize.
bool bitmapResourceSize(void* module, int id, int& width, int& height) {
  width = height = 0;
  if (id < 0 || id > 0xffff) return false;
  HMODULE source = resourceModule(module);
  HRSRC found = FindResourceA(source, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (found == nullptr) {
    found = FindResourceA(source, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL png = found != nullptr ? LoadResource(source, found) : nullptr;
    const void* bytes = png != nullptr ? LockResource(png) : nullptr;
    return bytes != nullptr && readPngSize(static_cast<const std::uint8_t*>(bytes),
                                           SizeofResource(source, found), width, height);
  }
  HGLOBAL resource = LoadResource(source, found);
  const void* bytes = resource != nullptr ? LockResource(resource) : nullptr;
  if (bytes == nullptr) return false;
  return readDibSize(static_cast<const std::uint8_t*>(bytes), SizeofResource(source, found), width,
                     height);
}

}  // namespace platform
