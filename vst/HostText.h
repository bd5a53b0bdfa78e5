// Text handed to a host's buffer: cut to the buffer and always terminated.
#pragma once

#include <cstddef>
#include <cstring>

namespace vst {

inline void copyHostText(char* dest, const char* text, std::size_t size) {
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(dest, text, n);
  dest[n] = '\0';
}

}  // namespace vst
