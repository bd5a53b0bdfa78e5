/*
 * Loads a CLAP library and holds it open for the life of the ClapModule. open() takes its steps in
 * a fixed order, and a step that fails returns null with a reason in `error`; the half-built
 * module is destroyed on the way out, and its destructor undoes just the steps that were reached.
 * The descriptors stay the plug-in's own pointers, so what choose() returns must not be used once
 * the module is gone.
 */
#include "host/ClapModule.h"

#include <cstring>

#include "platform/SystemText.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {
namespace {

bool hasFeature(const clap_plugin_descriptor_t& d, const char* feature) {
  if (!d.features) return false;
  for (const char* const* f = d.features; *f; ++f)
    if (std::strcmp(*f, feature) == 0) return true;
  return false;
}

void* loadLibrary(const std::string& path, std::string& error) {
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(module);
#else
  // RTLD_NOW makes an unresolved symbol fail here rather than at a later call into the plug-in;
  // RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror() clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    error = reason ? reason : ("cannot load " + path);
  }
  return handle;
#endif
}

void* findSymbol(void* handle, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  return dlsym(handle, name);
#endif
}

void unloadLibrary(void* handle) {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

}  // namespace

std::unique_ptr<ClapModule> ClapModule::open(const std::string& path, std::string& error) {
  std::unique_ptr<ClapModule> module(new ClapModule());
  module->path_ = path;
  module->handle_ = loadLibrary(path, error);
  if (!module->handle_) return nullptr;
  module->entry_ =
      static_cast<const clap_plugin_entry_t*>(findSymbol(module->handle_, "clap_entry"));
  if (!module->entry_) {
    error = path + " exports no clap_entry";
    return nullptr;
  }
  const clap_version_t v = module->entry_->clap_version;
  if (!clap_version_is_compatible(v) || !module->entry_->init || !module->entry_->get_factory) {
    error = path + " declares CLAP " + std::to_string(v.major) + "." + std::to_string(v.minor) +
            ", or an entry without its functions";
    return nullptr;
  }
  // The plug-in takes its path as UTF-8; the library was loaded by the system's own text.
  if (!module->entry_->init(platform::utf8FromSystemText(path).c_str())) {
    error = path + ": the plug-in's init refused";
    return nullptr;
  }
  // Set only after init succeeded, so a refused init gets no deinit from the destructor.
  module->initialised_ = true;
  module->factory_ = static_cast<const clap_plugin_factory_t*>(
      module->entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (!module->factory_) {
    error = path + " has no plug-in factory";
    return nullptr;
  }
  const uint32_t count = module->factory_->get_plugin_count(module->factory_);
  for (uint32_t i = 0; i < count; ++i) {
    const clap_plugin_descriptor_t* d =
        module->factory_->get_plugin_descriptor(module->factory_, i);
    // Entries without an id or name are dropped, so a position in descriptors_ may differ from the
    // factory's index.
    if (d && d->id && d->name) module->descriptors_.push_back(d);
  }
  return module;
}

ClapModule::~ClapModule() {
  // deinit is code inside the library, so it must run before the unload.
  if (initialised_ && entry_->deinit) entry_->deinit();
  if (handle_) unloadLibrary(handle_);
}

const clap_plugin_descriptor_t* ClapModule::choose(const std::string& id, int channels) const {
  if (!id.empty()) {
    for (const clap_plugin_descriptor_t* d : descriptors_)
      if (id == d->id) return d;
    return nullptr;
  }
  // With no id, 2 channels look for "stereo" and 1 for "mono"; without a match the first
  // descriptor serves.
  const char* wanted = channels >= 2 ? "stereo" : "mono";
  for (const clap_plugin_descriptor_t* d : descriptors_)
    if (hasFeature(*d, wanted)) return d;
  return descriptors_.empty() ? nullptr : descriptors_.front();
}

const ClapPresetIndex& ClapModule::presets() const {
  // Indexed on the first call only; concurrent callers wait for it to finish.
  std::call_once(indexed_, [this] { presets_ = indexClapPresets(*entry_); });
  return presets_;
}

}  // namespace host
