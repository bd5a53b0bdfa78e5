// UTF-8, the program's text, to and from UTF-16, the text of the wide Windows functions.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Empty for empty text and for bytes that are no UTF-8 (no file has such a name).
std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const wchar_t* wide, std::size_t length);
inline std::string utf8FromWide(const std::wstring& wide) {
  return utf8FromWide(wide.data(), wide.size());
}

}  // namespace platform
