#pragma once

#include <string>

namespace host {
// The folder that holds the running executable, without a trailing separator.
std::string executableFolder();
// The folder of the Gatewright plug-in for the tools: their own folder (a build or an
// unpacked release), or, for a tool installed in a bin folder without the plug-in beside it,
// the package's plug-in folder lib/vst/gatewright next to that bin folder.
std::string pluginFolder();
// The Gatewright plug-in in pluginFolder(): gatewright.so or Gatewright.dll.
std::string defaultPluginPath();
// Gatewright Stereo beside it: gatewright-stereo.so or GatewrightStereo.dll.
std::string stereoPluginPath();
}  // namespace host
