#include "tests/hostile/RealtimeProbe.h"

namespace hostile {

ProbeResult probeRealtime(const std::function<const void*()>&, const std::function<void()>&,
                          const std::function<void()>&) {
  ProbeResult result;
  result.detail = "sanitizer builds keep their own allocator; the probe runs in the plain builds";
  return result;
}

}  // namespace hostile
