#pragma once

#include <string>

namespace platform {
// The plug-in module's instance handle (Windows); null elsewhere.
void* moduleHandle();
// The file the plug-in module was loaded from (UTF-8); empty when it cannot be told.
std::string moduleFilePath();
}  // namespace platform
