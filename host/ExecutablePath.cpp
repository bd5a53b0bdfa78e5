#include "host/ExecutablePath.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace host {

std::string executableFolder() {
#if defined(_WIN32)
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, n);
  const std::size_t slash = full.find_last_of("\\/");
#else
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t slash = full.rfind('/');
#endif
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

std::string defaultPluginPath() {
#if defined(_WIN32)
  return executableFolder() + "\\Gatewright.dll";
#else
  return executableFolder() + "/gatewright.so";
#endif
}

}  // namespace host
