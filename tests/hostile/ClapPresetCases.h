// Category 12's preset-discovery case: Gatewright.clap's preset-discovery factory called as
// a careless indexer calls it.
#pragma once

#include "tests/hostile/Random.h"
#include "tests/hostile/Suite.h"

namespace hostile {

void clapPresetDiscoveryCalls(Random& random, CaseLog& log);

}  // namespace hostile
