// Feeds arbitrary bytes to the bank reader and applies whatever it accepts to a real
// effect, in both byte orders: no crash, no out-of-bounds access, no undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "effect/GateEffect.h"

namespace {

vst::intptr VSTCALLBACK silentHost(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr,
                                   void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

gw::GateEffect& effect() {
  static platform::SilentLoadEnvironment environment;
  static gw::GateEffect instance(&silentHost, environment);
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gw::GateEffect& e = effect();
  e.loadBank(data, size);
  for (int index = -2; index < 562; ++index) e.getParameter(index);
  char name[vst::kVstMaxProgNameLen];
  e.getProgramName(name);
  return 0;
}
