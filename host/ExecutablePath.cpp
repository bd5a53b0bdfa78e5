#include "host/ExecutablePath.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace host {
namespace {

#if defined(_WIN32)
constexpr const char* kPluginFileName = "\\Gatewright.dll";
constexpr const char* kStereoPluginFileName = "\\GatewrightStereo.dll";
#else
constexpr const char* kPluginFileName = "/gatewright.so";
constexpr const char* kStereoPluginFileName = "/gatewright-stereo.so";
#endif

}  // namespace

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

std::vector<std::string> pluginSearchFolders() {
  const std::string own = executableFolder();
  std::vector<std::string> folders{own};
#if !defined(_WIN32)
  // A bin folder beside lib/vst/gatewright (the Debian package, or a prefix).
  const std::size_t slash = own.rfind('/');
  if (slash != std::string::npos) folders.push_back(own.substr(0, slash) + "/lib/vst/gatewright");
  // Where the tarball's install.sh puts the plug-ins, then the package's folder.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') folders.push_back(std::string(home) + "/.vst/gatewright");
  folders.push_back("/usr/lib/vst/gatewright");
#endif
  return folders;
}

std::string pluginFolder() {
  for (const std::string& folder : pluginSearchFolders()) {
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA((folder + kPluginFileName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return folder;
#else
    if (access((folder + kPluginFileName).c_str(), F_OK) == 0) return folder;
#endif
  }
  return executableFolder();
}

std::string defaultPluginPath() { return pluginFolder() + kPluginFileName; }

std::string stereoPluginPath() { return pluginFolder() + kStereoPluginFileName; }

}  // namespace host
