/*
 * Finds the plug-in files by starting from the running executable's own location. The folder
 * search and the path functions build on executableFolder(), and nothing is cached, so each call
 * looks at the disk again.
 */
#include "host/ExecutablePath.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "core/EditionFiles.h"

namespace host {
namespace {

// The VST 2 plug-in file of an edition, with the separator before it.
std::string pluginFileName(const gw::EditionFiles& files) {
#if defined(_WIN32)
  return std::string("\\") + files.windowsName + ".dll";
#else
  return std::string("/") + files.fileStem + ".so";
#endif
}

// The first edition's file: the mono plug-in's.
const std::string kPluginFileName = pluginFileName(gw::kEditionFiles[0]);

}  // namespace

std::string executableFolder() {
#if defined(_WIN32)
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, n);
  const std::size_t slash = full.find_last_of("\\/");
#else
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the returned length; a failure
  // (-1) gives an empty string and so the folder ".".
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
  // "/usr/bin" gives "/usr/lib/vst/gatewright"; a folder without a slash, such as ".", has no
  // parent to look in and adds nothing.
  if (slash != std::string::npos) folders.push_back(own.substr(0, slash) + "/lib/vst/gatewright");
  // Where the tarball's install.sh puts the plug-ins, then the package's folder.
  const char* home = std::getenv("HOME");
  // An unset or relative HOME is skipped, as it would make the result depend on the current
  // directory.
  if (home != nullptr && home[0] == '/') folders.push_back(std::string(home) + "/.vst/gatewright");
  folders.push_back("/usr/lib/vst/gatewright");
#endif
  return folders;
}

// Only the mono plug-in's file is looked for, so its place decides the folder for the other
// editions too.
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

// A known key gives a path even when no such file exists; the caller finds that out on loading.
std::string pluginPath(const std::string& editionKey) {
  for (const gw::EditionFiles& files : gw::kEditionFiles)
    if (editionKey == files.key) return pluginFolder() + pluginFileName(files);
  return {};
}

std::string defaultPluginPath() { return pluginPath("mono"); }

std::string stereoPluginPath() { return pluginPath("stereo"); }

}  // namespace host
