// The two built editions of the plug-in, for tests that run against both: the mono plug-in
// and Gatewright Stereo, each loaded from its own binary.
#pragma once

#include <string>

#include "host/ExecutablePath.h"

namespace gwit {

enum class PluginEdition { kMono, kStereo };

constexpr PluginEdition kEditions[] = {PluginEdition::kMono, PluginEdition::kStereo};

inline const char* editionName(PluginEdition edition) {
  return edition == PluginEdition::kMono ? "mono" : "stereo";
}

// The built binary of `edition`, beside the test program.
inline std::string pluginPathOf(PluginEdition edition) {
  return host::pluginPath(editionName(edition));
}

}  // namespace gwit
