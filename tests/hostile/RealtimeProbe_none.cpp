/*
 * Serves builds without a probe: it calls none of the three functions and returns `available`
 * false with the reason.
 */
#include "tests/hostile/RealtimeProbe.h"

namespace hostile {

ProbeResult probeRealtime(const std::function<vst::AEffect*()>&,
                          const std::function<void(vst::AEffect*)>&,
                          const std::function<void(vst::AEffect*)>&) {
  ProbeResult result;
  result.detail = "sanitizer builds keep their own allocator; the probe runs in the plain builds";
  return result;
}

}  // namespace hostile
