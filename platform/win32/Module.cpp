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
}  // namespace platform
