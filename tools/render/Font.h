// A small anti-aliased monospace font for the plot's labels: ASCII 32..126, one 8 x 14
// coverage cell each (0..255), rasterised once from Liberation Mono at 13 px (generated).
#pragma once

#include <cstdint>

namespace render {
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 14;
constexpr int kGlyphAdvance = 8;
extern const std::uint8_t kGlyphs[95][kGlyphWidth * kGlyphHeight];
}  // namespace render
