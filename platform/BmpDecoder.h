// Decoding of BMP files (the file header, a BITMAPINFOHEADER or a later version of it, and
// uncompressed 24-bit rows stored bottom-up), the form in which the editor's bitmaps are
// kept. Anything else is refused, top-down files too: Windows does not load those from
// BITMAP resources alike, and both systems must show the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/BitmapResources.h"

namespace platform {

// Answers false and leaves `out` empty for data that is not such a file, or is cut short.
bool decodeBmp(const std::uint8_t* data, std::size_t size, BitmapPixels& out);

// The width and height decodeBmp gives `data`, read from the headers alone; false, with
// both 0, where decodeBmp refuses it.
bool readBmpSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// The same for a bitmap without the file header, as a Windows BITMAP resource holds it: the
// info header, then the colour table (none for 24 bits unless the header counts some), then
// the rows.
bool readDibSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

}  // namespace platform
