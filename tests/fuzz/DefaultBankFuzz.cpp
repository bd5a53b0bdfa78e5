// The fuzzer's bytes as the default bank beside the plug-in, read by a fresh instance made
// through the entry point, as a host scanning or creating the plug-in makes it: the loader's
// file handling, its choice between a bank of values and a chunk bank, and audio after it.
// No crash, no out-of-bounds access, no undefined behaviour, and the instance's chunk is
// one it takes back.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/InstalledPlugin.h"

// Loaded before the fuzzer starts, so its coverage counts from the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::installedPlugin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InstalledPlugin& installed = fuzz::installedPlugin();
  installed.writeBank(data, size);
  host::Host host;
  std::unique_ptr<host::Plugin> plugin = installed.instantiate(host);
  fuzz::processAndReadBack(*plugin);
  plugin->close();
  return 0;
}
