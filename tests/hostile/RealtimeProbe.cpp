// The part of the real-time probe every system shares: what a case makes of its result.
#include "tests/hostile/RealtimeProbe.h"

#include <string>

namespace hostile {

void logProbeResult(const ProbeResult& result, CaseLog& log) {
  if (!result.available) return log.finding("real-time probe not in this build", result.detail);
  if (!result.proven) return log.fail("the probe cannot be trusted: " + result.detail);
  if (result.allocations || result.locks || result.systemCalls)
    log.fail("while processing: " + std::to_string(result.allocations) + " allocations, " +
             std::to_string(result.locks) + " locks, " + std::to_string(result.systemCalls) +
             " system calls (" + result.detail + ")");
}

}  // namespace hostile
