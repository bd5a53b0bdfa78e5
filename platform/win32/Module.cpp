// The load-time entry of the DLL keeps the module handle: the editor loads its bitmaps
// from this module and registers its window class with it.
#include <windows.h>

#include "platform/Module.h"

namespace {
HINSTANCE moduleInstance = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  moduleInstance = instance;
  return TRUE;
}

namespace platform {
void* moduleHandle() { return moduleInstance; }

std::string moduleFilePath() {
  wchar_t wide[1024];
  const DWORD length = GetModuleFileNameW(moduleInstance, wide, 1024);
  if (length == 0 || length >= 1024) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string path(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), &path[0], bytes, nullptr,
                      nullptr);
  return path;
}
}  // namespace platform
