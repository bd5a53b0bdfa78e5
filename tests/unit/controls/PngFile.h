// PNG files of the headless window's pictures (0x00RRGGBB pixels), written with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kittest {

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels);
// Reads an 8-bit RGB or RGBA file back into 0x00RRGGBB pixels.
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);

}  // namespace kittest
