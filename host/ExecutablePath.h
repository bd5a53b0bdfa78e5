#pragma once

#include <string>

namespace host {
// The folder that holds the running executable, without a trailing separator.
std::string executableFolder();
// The Gatewright plug-in built beside the tools: gatewright.so or Gatewright.dll.
std::string defaultPluginPath();
}  // namespace host
