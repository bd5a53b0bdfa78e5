// Counts what the plug-in asks of the system while it processes: heap allocations, locks
// and system calls. Linux: the allocator and the mutex functions are interposed, and the
// audio work runs in a forked child whose system calls are trapped (seccomp). Windows: the
// plug-in's import table is redirected through counting stubs, so every call it makes into
// a system DLL is seen by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vst/vst2.h"

namespace hostile {

struct ProbeResult {
  bool available = false;  // false: no probe in this build; `detail` says why
  bool proven = false;     // the probe saw the calls it was shown beforehand
  long allocations = 0;
  long locks = 0;
  long systemCalls = 0;  // other calls into the system while processing
  std::string detail;    // what was called, or why nothing could be counted
};

// `create` makes an instance (its calls prove that the probe sees the plug-in's own);
// `work` runs the audio calls to be counted and must itself allocate nothing;
// `destroy` closes the instance afterwards.
ProbeResult probeRealtime(const std::function<vst::AEffect*()>& create,
                          const std::function<void(vst::AEffect*)>& work,
                          const std::function<void(vst::AEffect*)>& destroy);

}  // namespace hostile
