#include "tools/render/TextWidth.h"

#include <cstdint>

namespace render {
namespace {

struct Range {
  std::uint32_t first, last;
};

// Marks drawn onto the character before them.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0900, 0x0902}, {0x093A, 0x094F}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}};
// East Asian wide and full-width characters, and the emoji blocks.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},  {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},  {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};

template <std::size_t N>
bool within(std::uint32_t c, const Range (&ranges)[N]) {
  for (const Range& r : ranges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

// The character that starts at text[at] and the bytes it takes; a byte that starts no
// valid sequence is a character of its own.
std::uint32_t decode(const std::string& text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) {
    length = 1;
    return lead;
  }
  std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  return c;
}

}  // namespace

std::size_t textColumns(const std::string& text) {
  std::size_t columns = 0;
  for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
    const std::uint32_t c = decode(text, at, length);
    columns += within(c, kCombining) ? 0 : within(c, kWide) ? 2 : 1;
  }
  return columns;
}

std::string padToColumns(const std::string& text, std::size_t columns) {
  const std::size_t used = textColumns(text);
  return used >= columns ? text : text + std::string(columns - used, ' ');
}

}  // namespace render
