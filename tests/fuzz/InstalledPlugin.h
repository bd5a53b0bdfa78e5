// The built plug-in as a host loads it, for the fuzz targets that go through its entry point
// and dispatcher: a copy in a folder of the fuzzer's own (the plug-in takes the folder of its
// module as its installation folder, where it finds its default bank), loaded once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/PluginLibrary.h"

namespace fuzz {

class InstalledPlugin {
 public:
  // Copies the plug-in built at GW_FUZZ_PLUGIN_PATH into a fresh temporary folder and loads it
  // there; ends the process with a message when that fails.
  InstalledPlugin();
  ~InstalledPlugin();

  // Replaces the default bank beside the plug-in.
  void writeBank(const std::uint8_t* data, std::size_t size) const;
  // A fresh instance through the entry point, opened and resumed at 44.1 kHz, as a host
  // prepares it for audio.
  std::unique_ptr<host::Plugin> instantiate(host::Host& host) const;

 private:
  std::string folder_;
  std::unique_ptr<host::PluginLibrary> library_;
};

const InstalledPlugin& installedPlugin();

// What every target does after the input reached the instance: a block processed (so audio
// after a restore is checked too), every parameter and the program's name read back, and the
// instance's own chunk handed back to it, which it must take (a crash when it refuses).
void processAndReadBack(host::Plugin& plugin);

}  // namespace fuzz
