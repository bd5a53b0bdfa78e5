// The settings folder on Windows: %APPDATA%\brightloom\Gatewright. Paths are UTF-8 in the
// program and UTF-16 towards the system, so a user name outside the code page works.
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/WideText.h"

namespace platform {

namespace fs = std::filesystem;

std::string systemSettingsFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return utf8FromWide(std::wstring(buffer, length) + L"\\brightloom\\Gatewright");
}

bool renameReplacing(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

fs::path pathOf(const std::string& utf8) { return fs::path(wideFromUtf8(utf8)); }

std::string temporarySuffix() { return ".tmp-" + std::to_string(GetCurrentProcessId()); }

}  // namespace platform
