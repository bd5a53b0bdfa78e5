// The settings folder on Linux: $XDG_CONFIG_HOME/gatewright, or ~/.config/gatewright when
// XDG_CONFIG_HOME is unset, empty or relative (which the base directory rules ignore).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {

namespace fs = std::filesystem;

std::string systemSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/gatewright";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/gatewright";
  return {};
}

bool renameReplacing(const fs::path& from, const fs::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

fs::path pathOf(const std::string& utf8) { return fs::path(utf8); }

std::string temporarySuffix() { return ".tmp-" + std::to_string(::getpid()); }

}  // namespace platform
