// Loads a CLAP plug-in file as a host does: the `clap_entry` export, its init with the file's
// path, the plug-in factory and its descriptors; unloading calls deinit before the library
// goes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clap/ClapAbi.h"
#include "host/ClapPresetIndex.h"

namespace host {

class ClapModule {
 public:
  // The .clap file at `path`, in the system's own text as a command line gives it (Windows:
  // the machine's code page; the plug-in's init gets it as UTF-8). Null with a one-line
  // reason in `error` when the file cannot be loaded, exports no
  // `clap_entry`, declares an incompatible version, refuses init or has no plug-in factory.
  static std::unique_ptr<ClapModule> open(const std::string& path, std::string& error);
  ~ClapModule();
  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  const std::string& path() const { return path_; }
  const clap_plugin_entry_t& entry() const { return *entry_; }
  const clap_plugin_factory_t& factory() const { return *factory_; }
  // The factory's descriptors, in its order.
  const std::vector<const clap_plugin_descriptor_t*>& descriptors() const { return descriptors_; }
  // The descriptor of `id`, or with an empty id the first whose features name "stereo" for
  // `channels` >= 2 or "mono" otherwise (else the first). Null when there is none.
  const clap_plugin_descriptor_t* choose(const std::string& id, int channels) const;
  // The file's presets through its preset-discovery factory, indexed once on first call.
  const ClapPresetIndex& presets() const;

 private:
  ClapModule() = default;

  std::string path_;
  void* handle_ = nullptr;
  const clap_plugin_entry_t* entry_ = nullptr;
  bool initialised_ = false;
  const clap_plugin_factory_t* factory_ = nullptr;
  std::vector<const clap_plugin_descriptor_t*> descriptors_;
  mutable std::once_flag indexed_;
  mutable ClapPresetIndex presets_;
};

}  // namespace host
