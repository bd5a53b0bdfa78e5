// Loads a VST 3 module as a host does: the bundle's binary for this platform, its entry
// function (ModuleEntry on Linux, InitDll on Windows when exported), the factory and its
// classes; unloading calls the exit function (ModuleExit, ExitDll) before the library goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vst3/Vst3Abi.h"
#include "vst3/Vst3Text.h"

namespace host {

struct Vst3ClassInfo {
  vst3::Uid cid;
  std::string category;  // "Audio Module Class", "Component Controller Class", ...
  std::string name;
  std::string subCategories;  // from the second class record; empty without one
  std::string vendor;
  std::string version;
  std::string sdkVersion;
  vst3::uint32 classFlags = 0;
  vst3::int32 cardinality = 0;
};

class Vst3Module {
 public:
  // `path` (UTF-8) names a bundle folder ("Gatewright.vst3", whose binary is found under
  // Contents/ for this platform) or a module binary itself. Null with a one-line reason in `error`
  // when it cannot be loaded, lacks an export, refuses its entry call or gives no factory.
  static std::unique_ptr<Vst3Module> open(const std::string& path, std::string& error);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // The binary a bundle path leads to on this platform (the path itself when it is no
  // folder).
  static std::string binaryOf(const std::string& path);

  const std::string& path() const { return path_; }
  const std::string& binary() const { return binary_; }
  vst3::IPluginFactory* factory() const { return factory_; }
  // The third factory interface, when the module offers it (null otherwise).
  vst3::IPluginFactory3* factory3() const { return factory3_; }
  const vst3::PFactoryInfo& factoryInfo() const { return factoryInfo_; }
  const std::vector<Vst3ClassInfo>& classes() const { return classes_; }
  // The audio processor classes, in factory order.
  std::vector<Vst3ClassInfo> processorClasses() const;

 private:
  Vst3Module() = default;

  std::string path_;
  std::string binary_;
  void* handle_ = nullptr;
  bool entered_ = false;  // the entry function was called and said yes
  vst3::IPluginFactory* factory_ = nullptr;
  vst3::IPluginFactory3* factory3_ = nullptr;
  vst3::PFactoryInfo factoryInfo_{};
  std::vector<Vst3ClassInfo> classes_;
};

}  // namespace host
