// Bitmap resources of a module by numeric id, decoded to plain pixels. Windows: the BITMAP
// resources linked into the module by the resource compiler, and PNG files as RCDATA
// resources; Linux: the same BMP and PNG files embedded into the library (gw_embed_bitmaps in
// CMake). Both give the same pixels. Only uncompressed 24-bit BMP files with rows stored
// bottom-up, and 8-bit RGB PNG files, are accepted, on both systems.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// Loads resource `id` of `module` (Windows: an HMODULE, null for the module that holds this
// code; ignored on Linux, where the embedded files of the running library are searched).
// Answers false and leaves `out` empty when there is no such bitmap or it is not a 24-bit
// uncompressed bitmap.
bool loadBitmapResource(void* module, int id, BitmapPixels& out);

// The width and height loadBitmapResource gives resource `id` of `module`, read from the
// bitmap's header without decoding its pixels; false, with both 0, where it answers false.
bool bitmapResourceSize(void* module, int id, int& width, int& height);

}  // namespace platform
