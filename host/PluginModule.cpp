/*
 * Turns a path into a module of the matching plug-in format, so that callers make instances
 * through one interface. PluginModule::open splits off an optional selector after '#', then goes
 * by the ending of what is left: .clap, an .lv2 folder (not on Windows), .vst3, and otherwise a
 * VST 2 library. The module keeps what was opened together with the selector, and instantiate
 * passes both on to the format's own create function.
 */
#include "host/PluginModule.h"

#include <sys/stat.h>

#include "host/ClapInstance.h"
#include "host/ClapModule.h"
#include "host/PluginLibrary.h"
#include "host/Vst2Instance.h"
#if !defined(_WIN32)
#include "host/Lv2Instance.h"
#endif
#include "host/Vst3Instance.h"
#include "host/Vst3Module.h"

namespace host {
namespace {

// True for whatever stat finds, folders included, so an existing bundle folder with a '#' in its
// name counts as well.
bool isFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The file and the plug-in id of a path with a "#id" after the file's name.
void splitSelector(const std::string& path, std::string& file, std::string& id) {
  // The early returns below leave this result standing: the whole path and no id.
  file = path;
  id.clear();
  const std::size_t hash = path.rfind('#');
  // A path that exists as written is never split, and a leading '#' would leave no file name.
  // Otherwise "synth.clap#one" becomes "synth.clap" and "one".
  if (hash == std::string::npos || hash == 0 || isFile(path)) return;
  const std::string rest = path.substr(hash + 1);
  // A separator after the last '#' means the '#' is part of a folder's name, as in
  // "a#b/synth.clap", which stays whole.
  if (rest.find('/') != std::string::npos || rest.find('\\') != std::string::npos) return;
  file = path.substr(0, hash);
  id = rest;
}

// Owns the loaded library and makes instances from it. The setup's channel count is not used here,
// and there is no id to keep because open refuses one for this format.
class Vst2Module final : public PluginModule {
 public:
  explicit Vst2Module(std::unique_ptr<PluginLibrary> library) : library_(std::move(library)) {}
  const char* format() const override { return "vst2"; }
  const std::string& path() const override { return library_->path(); }
  std::unique_ptr<FormatInstance> instantiate(const InstanceSetup& setup,
                                              std::string& error) const override {
    return Vst2Instance::create(*library_, setup.configureVst2, error);
  }

 private:
  std::unique_ptr<PluginLibrary> library_;
};

class ClapFile final : public PluginModule {
 public:
  ClapFile(std::unique_ptr<ClapModule> module, std::string id)
      : module_(std::move(module)), id_(std::move(id)) {}
  const char* format() const override { return "clap"; }
  const std::string& path() const override { return module_->path(); }
  std::unique_ptr<FormatInstance> instantiate(const InstanceSetup& setup,
                                              std::string& error) const override {
    // Both the id, which may be empty, and the channel count go into the choice; the error below
    // quotes the id only if one was given.
    const clap_plugin_descriptor_t* d = module_->choose(id_, setup.channels);
    if (!d) {
      error = path() + (id_.empty() ? " holds no plug-in" : " holds no plug-in '" + id_ + "'");
      return nullptr;
    }
    return ClapInstance::create(*module_, *d, error);
  }

 private:
  std::unique_ptr<ClapModule> module_;
  std::string id_;
};

// A VST 3 bundle: "#name" picks a plug-in by its class name ("Gatewright Stereo"); without,
// the one of the setup's channel count.
class Vst3File final : public PluginModule {
 public:
  Vst3File(std::unique_ptr<Vst3Module> module, std::string name)
      : module_(std::move(module)), name_(std::move(name)) {}
  const char* format() const override { return "vst3"; }
  const std::string& path() const override { return module_->path(); }
  std::unique_ptr<FormatInstance> instantiate(const InstanceSetup& setup,
                                              std::string& error) const override {
    return Vst3Instance::create(*module_, name_, setup.channels, Vst3Options{}, error);
  }

 private:
  std::unique_ptr<Vst3Module> module_;
  std::string name_;
};

bool endsWith(const std::string& s, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a string shorter
  // than the ending. The comparison is case-sensitive.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
#if !defined(_WIN32)
// An LV2 bundle (a folder whose name ends in .lv2): the plug-in named by "#uri", else the
// one of the channels asked for.
class Lv2Module final : public PluginModule {
 public:
  Lv2Module(std::string bundle, std::string uri)
      : bundle_(std::move(bundle)), uri_(std::move(uri)) {}
  const char* format() const override { return "lv2"; }
  const std::string& path() const override { return bundle_; }
  std::unique_ptr<FormatInstance> instantiate(const InstanceSetup& setup,
                                              std::string& error) const override {
    // The bundle is first loaded here: open checks only the folder's name and existence, so a
    // broken bundle shows up as a failed instantiate.
    return Lv2Instance::create(bundle_, uri_, setup.channels, Lv2Setup{}, error);
  }

 private:
  std::string bundle_;
  std::string uri_;
};

// Takes its argument by value to strip trailing slashes, so "x.lv2/" matches too. A plain file
// named .lv2 does not.
bool isLv2Bundle(std::string name) {
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat st {};
  return endsWith(name, ".lv2") && stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

}  // namespace

std::string pluginFileOf(const std::string& path) {
  // Uses the same split as PluginModule::open, so both agree on which part of a path is the file.
  std::string file, id;
  splitSelector(path, file, id);
  return file;
}

std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string& error) {
  std::string file, id;
  splitSelector(path, file, id);
  if (endsWith(file, ".clap")) {
    std::unique_ptr<ClapModule> clap = ClapModule::open(file, error);
    if (!clap) return nullptr;
    return std::make_unique<ClapFile>(std::move(clap), id);
  }
#if !defined(_WIN32)
  if (isLv2Bundle(file)) return std::make_unique<Lv2Module>(file, id);
#endif
  // The stripped copy serves the .vst3 test and load only; the VST 2 branch gets the path as
  // given.
  std::string bundle = file;
  while (bundle.size() > 1 && (bundle.back() == '/' || bundle.back() == '\\')) bundle.pop_back();
  if (endsWith(bundle, ".vst3")) {
    std::unique_ptr<Vst3Module> vst3 = Vst3Module::open(bundle, error);
    if (!vst3) return nullptr;
    return std::make_unique<Vst3File>(std::move(vst3), id);
  }
  // Only VST 2 is left at this point, so a selector is an error rather than silently ignored.
  if (!id.empty()) {
    error = file + " holds one plug-in: there is none to choose with '#" + id + "'";
    return nullptr;
  }
  std::unique_ptr<PluginLibrary> library = PluginLibrary::open(file, error);
  if (!library) return nullptr;
  return std::make_unique<Vst2Module>(std::move(library));
}

}  // namespace host
