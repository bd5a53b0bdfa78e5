/*
 * Finds the path of the binary holding this code from the address of moduleFilePath itself.
 */
#include "platform/Module.h"

#include <dlfcn.h>

namespace platform {
void* moduleHandle() { return nullptr; }

std::string moduleFilePath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&moduleFilePath), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}
}  // namespace platform
