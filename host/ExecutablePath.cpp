/*
 * Finds the plug-in files relative to the running executable, not the current directory. Both path
 * functions append a file name to pluginFolder(), which starts from executableFolder() and may
 * switch to the packaged folder on systems other than Windows.
 */
#include "host/ExecutablePath.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace host {
namespace {

#if defined(_WIN32)
// The names begin with a separator because the folders they are appended to end without one.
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
  // readlink writes no terminator, so the length comes from n; a failure (-1) gives an empty path
  // and thus the folder ".".
  std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t slash = full.rfind('/');
#endif
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

std::string pluginFolder() {
  const std::string own = executableFolder();
#if !defined(_WIN32)
  // Installed by the Debian package: /usr/bin beside /usr/lib/vst/gatewright.
  const std::size_t slash = own.rfind('/');
  if (access((own + kPluginFileName).c_str(), F_OK) != 0 && slash != std::string::npos &&
      own.compare(slash, std::string::npos, "/bin") == 0) {
    // For "/usr/bin" the slash is at 4, so this gives "/usr" + "/lib/vst/gatewright". Without the
    // plug-in there, the tool's own folder is the answer.
    const std::string packaged = own.substr(0, slash) + "/lib/vst/gatewright";
    if (access((packaged + kPluginFileName).c_str(), F_OK) == 0) return packaged;
  }
#endif
  return own;
}

std::string defaultPluginPath() { return pluginFolder() + kPluginFileName; }

std::string stereoPluginPath() { return pluginFolder() + kStereoPluginFileName; }

}  // namespace host
