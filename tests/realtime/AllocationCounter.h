#pragma once

namespace realtime {

struct Counts {
  long allocations;  // heap allocations and frees
  long locks;        // mutex locks
};

void startCounting();
Counts stopCounting();

}  // namespace realtime
