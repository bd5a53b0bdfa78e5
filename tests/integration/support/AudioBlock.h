// Runs one block of silence through an instance, with both inputs and outputs.
#pragma once

#include <vector>

#include "host/Host.h"

namespace gwit {

enum class ProcessCall { replacing, accumulating };

inline void processSilence(host::Plugin& plugin, int frames,
                           ProcessCall call = ProcessCall::replacing) {
  const std::size_t n = frames > 0 ? static_cast<std::size_t>(frames) : 1;
  std::vector<float> in0(n, 0.0f), in1(n, 0.0f), out0(n, 0.0f), out1(n, 0.0f);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  if (call == ProcessCall::replacing)
    plugin.processReplacing(inputs, outputs, frames);
  else
    plugin.process(inputs, outputs, frames);
}

}  // namespace gwit
