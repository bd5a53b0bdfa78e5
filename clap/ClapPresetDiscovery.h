// The preset-discovery factory of Gatewright.clap: one provider whose one location is the
// plug-in file itself, listing the 30 factory programs in program order for both editions,
// without a plug-in being made. Each preset's load key is its program number ("0".."29"),
// which the preset-load extension takes.
#pragma once

#include "clap/ClapAbi.h"

namespace gw {

// Answered for CLAP_PRESET_DISCOVERY_FACTORY_ID and its draft alias.
const clap_preset_discovery_factory_t* clapPresetDiscoveryFactory();

// The provider's id, as its descriptor gives it.
extern const char kClapFactoryPresetsProvider[];

}  // namespace gw
