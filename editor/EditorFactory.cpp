// The plug-in built with its editor.
#include "editor/GateEditor.h"
#include "effect/PluginEntry.h"

namespace gw {
EditorFactory editorFactory() { return &createGateEditor; }
}  // namespace gw
