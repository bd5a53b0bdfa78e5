// The one effect a fuzz target feeds, made on first use with a host that answers only the
// version query and a load environment that shows nothing.
#pragma once

#include "tests/support/QuietHost.h"
#include "vst2/GateEffect.h"

namespace fuzz {

inline gw::GateEffect& fuzzedEffect() {
  static platform::SilentLoadEnvironment environment;
  static gw::GateEffect instance(&testsupport::versionOnlyHost, environment);
  return instance;
}

// Reads back whatever the input left: every parameter and the program name.
inline void readEverything(gw::GateEffect& e) {
  for (int index = -2; index < 562; ++index) e.getParameter(index);
  char name[vst::kVstMaxProgNameLen];
  e.getProgramName(name);
}

}  // namespace fuzz
