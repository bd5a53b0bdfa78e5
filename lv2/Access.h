// The plug-in's own extension data: every parameter by its index (the ports carry 57 of
// them; the stored patterns and the pattern buttons live only here and in the state), the
// current program and its name. The test host and the renderer reach the values the ports
// do not carry through it, as the editor reaches them through the host's instance access.
#pragma once

#include <cstdint>

namespace gw::lv2 {

constexpr const char* kAccessUri = "urn:brightloom:gatewright:access";
constexpr int kProgramNameSize = 32;  // bytes programName writes at most, the zero included

// The instance is the LV2_Handle the plug-in's instantiate returned.
struct Access {
  // As a host write of the VST 2 plug-in does, at once; indices outside 0..558 are ignored.
  void (*setParameter)(void* instance, std::int32_t index, float value);
  float (*getParameter)(void* instance, std::int32_t index);  // 0 outside 0..558
  std::int32_t (*program)(void* instance);                    // 0..29
  // The current program's name as hosts show it ("Init 3" for an unnamed program).
  void (*programName)(void* instance, char* text);
};

}  // namespace gw::lv2
