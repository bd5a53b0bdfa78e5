// A four-character code (a unique ID, a bank's magic) as text for people: the first
// character from the most significant byte, '?' for any byte that is not printable ASCII.
#pragma once

#include <cstdint>
#include <string>

#include "vst/vst2.h"

namespace host {

inline std::string fourCharText(vst::int32 code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<std::uint32_t>(code) >> shift) & 0xff);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

}  // namespace host
