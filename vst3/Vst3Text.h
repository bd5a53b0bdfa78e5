// Text across the VST 3 interface: UTF-8 on our side, UTF-16 (char16) on the interface's,
// and the string form of identifiers. Shared by the plug-in's adapter and the test host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vst3/Vst3Abi.h"

namespace vst3 {

// UTF-16 text (up to a terminating 0 or `maxUnits` units) as UTF-8; a lone surrogate
// becomes U+FFFD.
inline std::string fromUtf16(const char16* text,
                             std::size_t maxUnits = static_cast<std::size_t>(-1)) {
  std::string out;
  if (!text) return out;
  for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < maxUnits && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// UTF-8 text as UTF-16; a malformed sequence becomes U+FFFD.
inline std::u16string toUtf16(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::uint32_t c = 0xFFFD;
    std::size_t length = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
    }
    if (length > 1) {
      if (i + length > text.size()) {
        length = 1;
      } else {
        c = b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
          c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
    }
    i += length;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Writes `text` into a String128, truncated to 127 units and always terminated.
inline void copyToString128(String128 target, const std::string& text) {
  const std::u16string wide = toUtf16(text);
  std::size_t n = 0;
  for (; n < wide.size() && n < 127; ++n) target[n] = wide[n];
  target[n] = 0;
}

// The identifier in its string form: the four words as 32 upper-case hex digits.
inline std::string uidText(const Uid& id) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (int w = 0; w < 4; ++w) {
    const uint32 word = id.word(w);
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(word >> shift) & 0xF];
  }
  return text;
}

}  // namespace vst3
