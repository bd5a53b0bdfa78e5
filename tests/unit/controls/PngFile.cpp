/*
 * Converts 0x00RRGGBB pixels to PNG files and back through libpng's simplified API, with a packed
 * buffer of three bytes per pixel between the two forms.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>

namespace kittest {

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels) {
  // Widening the width first keeps the product out of int arithmetic, and an exact count keeps
  // libpng from reading past the end of the buffer.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  rgb.reserve(pixels.size() * 3);
  for (std::uint32_t p : pixels) {
    rgb.push_back(static_cast<png_byte>(p >> 16));
    rgb.push_back(static_cast<png_byte>(p >> 8));
    rgb.push_back(static_cast<png_byte>(p));
  }
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Set after the header is read, because that call fills in the file's own format; the buffer
  // size below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return false;
  // The outputs change only once both reads have succeeded.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.clear();
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 |
                     static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
  }
  return true;
}

}  // namespace kittest
