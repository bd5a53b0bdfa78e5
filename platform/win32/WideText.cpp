/*
 * Converts text between UTF-8, UTF-16 and the narrow file code page, measuring with one Windows
 * call and filling with a second; system text passes through UTF-16 on its way to UTF-8.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

#include "platform/SystemText.h"

namespace platform {

std::wstring wideFromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The explicit size leaves out a terminator, so count is the exact length: the two UTF-8 bytes
  // C3 A9 give 1.
  const int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), count);
  return wide;
}

std::string utf8FromWide(const wchar_t* wide, std::size_t length) {
  if (length == 0) return {};
  const int size = static_cast<int>(length);
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate is replaced, not refused.
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string utf8(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

std::string utf8FromSystemText(const std::string& text) {
  if (text.empty()) return {};
  // The code page the narrow file functions turn a path into UTF-16 with.
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  const int size = static_cast<int>(text.size());
  // Flags of 0 let bytes invalid in the code page through as substitutes, unlike wideFromUtf8.
  const int count = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), count);
  return utf8FromWide(wide);
}

}  // namespace platform
