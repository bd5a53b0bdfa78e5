#pragma once

#include <windows.h>

namespace platform {
// The module that holds this code: the plug-in DLL inside a host, the program itself in a
// test executable. Its resources and window class are the kit's.
HMODULE ownModule();
}  // namespace platform
