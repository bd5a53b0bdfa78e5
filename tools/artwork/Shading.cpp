/*
 * Rounds fractional colours to bytes, clamped so that overshoot does not wrap, and hashes integer
 * coordinates into repeatable noise.
 */
#include "tools/artwork/Shading.h"

#include <algorithm>
#include <cmath>

namespace artwork {

Rgb toRgb(Colour c) {
  auto byte = [](double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

double noise(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // Maps 0 to -1 and the largest hash to 1.
  return h / 2147483647.5 - 1.0;
}

}  // namespace artwork
