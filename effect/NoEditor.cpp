// The plug-in built without an editor.
#include "effect/PluginEntry.h"

namespace gw {
EditorFactory editorFactory() { return nullptr; }
}  // namespace gw
