// Feeds arbitrary bytes to the bank reader and applies whatever it accepts to a real
// effect, in both byte orders: no crash, no out-of-bounds access, no undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzedEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gw::GateEffect& e = fuzz::fuzzedEffect();
  e.loadBank(data, size);
  fuzz::readEverything(e);
  return 0;
}
