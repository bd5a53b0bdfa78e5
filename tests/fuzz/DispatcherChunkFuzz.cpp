// The fuzzer's bytes handed to a fresh instance's dispatcher as a host restores a song
// (effSetChunk, as a bank and as a program, with the size the host read), then audio: the
// dispatcher's chunk guard, the chunk checks and the restore, and processing whatever they
// restored. No crash, no out-of-bounds access, no undefined behaviour, and the instance's
// chunk is one it takes back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/InstalledPlugin.h"

// Loaded before the fuzzer starts, so its coverage counts from the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::installedPlugin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InstalledPlugin& installed = fuzz::installedPlugin();
  host::Host host;
  std::unique_ptr<host::Plugin> plugin = installed.instantiate(host);
  // A copy of the host's own, exactly `size` bytes long, so a read past it is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (const bool program : {false, true}) {
    plugin->setChunk(bytes, program);
    fuzz::processAndReadBack(*plugin);
  }
  // What a careless host sends: no bytes behind a size, or a size that is negative.
  auto* pointer = const_cast<std::uint8_t*>(bytes.data());
  const auto length = static_cast<vst::intptr>(size);
  plugin->dispatch(vst::effSetChunk, 0, length, nullptr);
  if (size > 0) plugin->dispatch(vst::effSetChunk, 0, -length, pointer);
  fuzz::processAndReadBack(*plugin);
  plugin->close();
  return 0;
}
