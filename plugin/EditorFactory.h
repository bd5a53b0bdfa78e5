// The plug-in's editor: a GateEditor that sees the effect through its EditedEffect view.
#pragma once

#include <memory>

#include "vst2/GateEffect.h"

namespace gw {

std::unique_ptr<vst::EditorBase> createGateEditor(GateEffect& effect);

}  // namespace gw
