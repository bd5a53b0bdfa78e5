// The settings folder on Windows: %APPDATA%\brightloom\Gatewright. Paths are UTF-8 in the
// program and UTF-16 towards the system, so a user name outside the code page works.
#include <windows.h>

#include <filesystem>
#include <string>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::wstring widened(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int count =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
  if (count > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count);
  return wide;
}

std::string narrowed(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  if (count > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), count,
                        nullptr, nullptr);
  return utf8;
}

}  // namespace

std::string systemSettingsFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return narrowed(std::wstring(buffer, length) + L"\\brightloom\\Gatewright");
}

bool renameReplacing(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

fs::path pathOf(const std::string& utf8) { return fs::path(widened(utf8)); }

std::string temporarySuffix() { return ".tmp-" + std::to_string(GetCurrentProcessId()); }

}  // namespace platform
