/*
 * Loads a plug-in module, looks up its entry symbol and passes both to a PluginLibrary, which owns
 * the handle and unloads the module in its destructor. The entry pointer leads into that module,
 * so the object must outlive every call through it and every effect made from it. When open()
 * fails it returns null and leaves no handle open.
 */
#include "host/PluginLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {

#if defined(_WIN32)
std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto entry = reinterpret_cast<vst::VstPluginMainProc>(
      reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")));
  if (!entry)
    entry = reinterpret_cast<vst::VstPluginMainProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "main")));
  if (!entry) {
    FreeLibrary(module);
    error = path + " exports neither VSTPluginMain nor main";
    return nullptr;
  }
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(module, entry, path));
}

PluginLibrary::~PluginLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }
#else
std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error) {
  // RTLD_NOW makes an unresolved function fail here, where it becomes an error text, not at its
  // first call in mid-render. RTLD_LOCAL keeps the plug-in's symbols out of the lookup for
  // libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror() clears its message when read, so its result is kept from a single call.
    const char* reason = dlerror();
    error = reason ? reason : ("cannot load " + path);
    return nullptr;
  }
  void* symbol = dlsym(handle, "VSTPluginMain");
  if (!symbol) symbol = dlsym(handle, "main");
  if (!symbol) {
    dlclose(handle);
    error = path + " exports neither VSTPluginMain nor main";
    return nullptr;
  }
  return std::unique_ptr<PluginLibrary>(
      new PluginLibrary(handle, reinterpret_cast<vst::VstPluginMainProc>(symbol), path));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }
#endif

}  // namespace host
