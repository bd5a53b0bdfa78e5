// Loads a VST 2 plug-in binary and finds its entry point: VSTPluginMain first, then main.
#pragma once

#include <memory>
#include <string>

#include "vst/vst2.h"

namespace host {

class PluginLibrary {
 public:
  // Null with a one-line reason in `error` when the file cannot be loaded or has no entry.
  static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  vst::VstPluginMainProc entry() const { return entry_; }
  const std::string& path() const { return path_; }

 private:
  PluginLibrary(void* handle, vst::VstPluginMainProc entry, std::string path)
      : handle_(handle), entry_(entry), path_(std::move(path)) {}
  void* handle_;
  vst::VstPluginMainProc entry_;
  std::string path_;
};

}  // namespace host
