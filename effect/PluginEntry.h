#pragma once

#include "effect/GateEffect.h"

namespace gw {

// What `main` does: asks the host's version (0 means no host) and builds one effect.
vst::AEffect* createPluginInstance(vst::audioMasterCallback host,
                                   platform::LoadEnvironment& environment,
                                   EditorFactory editorFactory);

// The editor the plug-in is built with; null while it has none.
EditorFactory editorFactory();

}  // namespace gw
