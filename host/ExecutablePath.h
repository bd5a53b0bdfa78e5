#pragma once

#include <string>
#include <vector>

namespace host {
// The folder that holds the running executable, without a trailing separator.
std::string executableFolder();
// Where the tools look for the Gatewright plug-in, in this order: their own folder (a build,
// an unpacked release, or where install.sh put them, also through a link), lib/vst/gatewright
// beside their bin folder, ~/.vst/gatewright and /usr/lib/vst/gatewright (Windows: their own
// folder only).
std::vector<std::string> pluginSearchFolders();
// The first of them that holds the plug-in; the tool's own folder when none does.
std::string pluginFolder();
// The VST 2 plug-in of the edition `editionKey` (core/Editions.cmake) in pluginFolder(), or
// "" for a key that names no edition.
std::string pluginPath(const std::string& editionKey);
// The Gatewright plug-in in pluginFolder(): gatewright.so or Gatewright.dll.
std::string defaultPluginPath();
// Gatewright Stereo beside it: gatewright-stereo.so or GatewrightStereo.dll.
std::string stereoPluginPath();
}  // namespace host
