// The plug-in's exported entry point. Hosts call it once per instance; it answers the
// address of the new instance's AEffect record, or null.
#include <new>

#include "platform/LoadEnvironment.h"
#include "vst2/GateEffect.h"
#include "vst2/Vst2Editor.h"

#if defined(_WIN32)
#define GW_EXPORT
#else
#define GW_EXPORT __attribute__((visibility("default")))
#endif

namespace gw {
namespace {

// The edition this module is: gw_add_plugin defines its key.
static_assert(isEditionKey(GW_EDITION_KEY), "GW_EDITION_KEY names no row of core/Edition.h");
constexpr const Edition& kModuleEdition = *editionByKey(GW_EDITION_KEY);

// Asks the host's version (0 means no host) and builds one effect with its editor.
vst::AEffect* createPluginInstance(vst::audioMasterCallback host,
                                   platform::LoadEnvironment& environment) {
  if (!host) return nullptr;
  try {
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    GateEffect* effect =
        new (std::nothrow) GateEffect(host, environment, &createGateEditor, kModuleEdition);
    return effect ? effect->aeffect() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace
}  // namespace gw

extern "C" GW_EXPORT vst::AEffect* VSTCALLBACK VSTPluginMain(vst::audioMasterCallback host) {
  return gw::createPluginInstance(host, platform::systemLoadEnvironment());
}

#if !defined(_WIN32)
// C++ reserves the name main; on Linux the alias is given by its symbol name. The Windows
// build exports it through the module-definition file.
extern "C" GW_EXPORT vst::AEffect* VSTCALLBACK
vstMainAlias(vst::audioMasterCallback host) __asm__("main");
extern "C" vst::AEffect* VSTCALLBACK vstMainAlias(vst::audioMasterCallback host) {
  return VSTPluginMain(host);
}
#endif
