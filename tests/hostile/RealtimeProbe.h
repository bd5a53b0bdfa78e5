// Counts what the plug-in asks of the system while it processes: heap allocations, locks
// and system calls. Linux: the allocator and the mutex functions are interposed, and the
// audio work runs in a forked child whose system calls are trapped (seccomp). Windows: the
// plug-in's import table is redirected through counting stubs, so every call it makes into
// a system DLL is seen by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/hostile/Suite.h"

namespace hostile {

struct ProbeResult {
  bool available = false;  // false: no probe in this build; `detail` says why
  bool proven = false;     // the probe saw the calls it was shown beforehand
  long allocations = 0;
  long locks = 0;
  long systemCalls = 0;  // other calls into the system while processing
  std::string detail;    // what was called, or why nothing could be counted
};

// `create` makes an instance and answers an address of code inside the plug-in's module,
// or null when no instance was made (its calls prove that the probe sees the plug-in's own);
// `work` runs the audio calls to be counted on the instance made last and must itself
// allocate nothing; `destroy` closes that instance afterwards.
ProbeResult probeRealtime(const std::function<const void*()>& create,
                          const std::function<void()>& work, const std::function<void()>& destroy);

// What a case concludes from the probe: a finding when the build has no probe, a failure
// when the probe cannot be trusted or saw the audio path allocate, lock or call the system.
void logProbeResult(const ProbeResult& result, CaseLog& log);

}  // namespace hostile
