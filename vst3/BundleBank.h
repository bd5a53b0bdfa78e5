// The default bank of a VST 3 instance: the factory programs built into the plug-in, then,
// when the bundle's resources hold a default bank file, that file, with its messages on
// standard error. No registry is read and no message box is shown.
#pragma once

#include "core/GateCore.h"

namespace gw {
namespace vst3plugin {

void loadBundleBank(GateCore& core);

}  // namespace vst3plugin
}  // namespace gw
