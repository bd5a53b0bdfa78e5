// A plug-in file of any format, loaded once, that makes instances of the plug-ins it holds.
// The kind of file tells the format: a `.clap` file, a `.vst3` bundle, an `.lv2` bundle;
// anything else is taken for a VST 2 library. CLAP files and VST 3 bundles may hold several
// plug-ins (a VST 3 bundle's are picked by class name: "Gatewright.vst3#Gatewright Stereo").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/FormatInstance.h"
#include "host/Host.h"

namespace host {

struct InstanceSetup {
  // The channels the instance is to take: where a file holds several editions and the path
  // names none, the one of this many channels (else the first).
  int channels = 1;
  // A VST 2 instance's host answers, set before the instance is created (may be empty).
  std::function<void(Host&)> configureVst2;
};

class PluginModule {
 public:
  // Opens the file at `path`; a "#id" after the file's name picks one plug-in of a file that
  // holds several ("Gatewright.clap#com.brightloom.gatewright-stereo"). Null with a one-line
  // reason in `error` when the file cannot be loaded or is no plug-in.
  static std::unique_ptr<PluginModule> open(const std::string& path, std::string& error);
  virtual ~PluginModule() = default;

  virtual const char* format() const = 0;  // as FormatInstance::format()
  // The file, without a "#id".
  virtual const std::string& path() const = 0;
  // Null with a one-line reason in `error` when no instance can be made.
  virtual std::unique_ptr<FormatInstance> instantiate(const InstanceSetup& setup,
                                                      std::string& error) const = 0;
};

// The file a plug-in path names, without a "#id" (the path itself when it names a file
// whose name holds a '#').
std::string pluginFileOf(const std::string& path);

}  // namespace host
