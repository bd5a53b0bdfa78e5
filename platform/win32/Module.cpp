// The load-time entry of the DLL keeps the module handle: the editor loads its bitmaps
// from this module and registers its window class with it.
#include <windows.h>

#include "platform/Module.h"
#include "platform/win32/WideText.h"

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
  return platform::utf8FromWide(wide, length);
}
}  // namespace platform
