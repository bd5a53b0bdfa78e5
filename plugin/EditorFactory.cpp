/*
 * Builds a GateEditor on the effect's core, owned by the caller.
 */
#include "plugin/EditorFactory.h"

#include "editor/GateEditor.h"

namespace gw {

std::unique_ptr<vst::EditorBase> createGateEditor(GateEffect& effect) {
  return std::make_unique<GateEditor>(effect.core());
}

}  // namespace gw
