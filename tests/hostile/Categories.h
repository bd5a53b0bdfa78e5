// The categories of the suite, one file each.
#pragma once

#include "tests/hostile/Suite.h"

namespace hostile {

Category lifecycleCategory();       // 1
Category ratesAndBlocksCategory();  // 2
Category parametersCategory();      // 3
Category opcodesCategory();         // 4
Category transportCategory();       // 5
Category audioCategory();           // 6
Category stateCategory();           // 7
Category threadsCategory();         // 8
Category realtimeCategory();        // 9
#if !defined(_WIN32)
Category lv2Category();  // 10: the LV2 plug-ins (Linux)
#endif
Category vst3Category();  // 11: the VST 3 bundle
Category clapCategory();  // 12: the CLAP file

}  // namespace hostile
