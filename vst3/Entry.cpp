// The module's exported functions: the factory, and the entry and exit functions hosts call
// around it. The module has nothing to set up or tear down (the factory is made on the first
// request and goes with its last reference), so entry and exit only say yes, however often
// they are called.
#include "vst3/Factory.h"

#if defined(_WIN32)
#define GW_VST3_EXPORT __declspec(dllexport)
#else
#define GW_VST3_EXPORT __attribute__((visibility("default")))
#endif

extern "C" GW_VST3_EXPORT vst3::IPluginFactory* VST3CALL GetPluginFactory() {
  return gw::vst3plugin::Factory::shared();
}

#if defined(_WIN32)
extern "C" GW_VST3_EXPORT bool InitDll() { return true; }
extern "C" GW_VST3_EXPORT bool ExitDll() { return true; }
#else
extern "C" GW_VST3_EXPORT bool ModuleEntry(void*) { return true; }
extern "C" GW_VST3_EXPORT bool ModuleExit() { return true; }
#endif
