/*
 * Turns a path into a loaded module in one pass: binaryOf picks the file, the platform helpers
 * load it and look up its exports, and open then enters the module, takes its factory and copies
 * the class records into plain strings. Each result goes into the Vst3Module as soon as it exists,
 * so an early return lets the destructor undo just the steps reached. The helpers hide the Windows
 * and POSIX loaders behind the same three signatures, and open and the destructor differ by
 * platform only in the entry and exit exports.
 */
#include "host/Vst3Module.h"

#include <sys/stat.h>

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {
namespace {

#if defined(_WIN64)
constexpr const char* kArchitectureFolder = "x86_64-win";
constexpr const char* kBinaryExtension = ".vst3";
#elif defined(_WIN32)
constexpr const char* kArchitectureFolder = "x86-win";
constexpr const char* kBinaryExtension = ".vst3";
#elif defined(__x86_64__)
constexpr const char* kArchitectureFolder = "x86_64-linux";
constexpr const char* kBinaryExtension = ".so";
#elif defined(__aarch64__)
constexpr const char* kArchitectureFolder = "aarch64-linux";
constexpr const char* kBinaryExtension = ".so";
#else
constexpr const char* kArchitectureFolder = "i386-linux";
constexpr const char* kBinaryExtension = ".so";
#endif

// `path` is UTF-8, as the library is loaded.
bool isFolder(const std::string& path) {
#if defined(_WIN32)
  const std::u16string wide = vst3::toUtf16(path);
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  // The failure value has all bits set, so it would pass the directory test and must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  struct stat st {};
  // stat follows symbolic links, so a link to a bundle folder counts as a folder. A path that does
  // not exist gives false, and the loader then reports it.
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
#endif
}

// A fixed-size text field of a class record, which need not be terminated.
std::string field(const char* text, std::size_t size) {
  std::size_t n = 0;
  while (n < size && text[n] != '\0') ++n;
  return std::string(text, n);
}

#if defined(_WIN32)
void* openLibrary(const std::string& path, std::string& error) {
  const std::u16string wide = vst3::toUtf16(path);
  HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return module;
}
void* symbolOf(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here with a reason, not later at a first call.
  // RTLD_LOCAL keeps this module's exports out of the symbol search of libraries loaded later, as
  // modules share export names.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    error = reason ? reason : ("cannot load " + path);
  }
  return handle;
}
void* symbolOf(void* handle, const char* name) { return dlsym(handle, name); }
void closeLibrary(void* handle) { dlclose(handle); }
#endif

}  // namespace

// On x86_64 Linux the folder "/p/Gatewright.vst3/" loses its last slash, gives the name
// "Gatewright" and leads to "/p/Gatewright.vst3/Contents/x86_64-linux/Gatewright.so". A folder
// without the suffix keeps its whole name. Whether the resulting file exists is left to the
// loader.
std::string Vst3Module::binaryOf(const std::string& path) {
  if (!isFolder(path)) return path;
  std::string bundle = path;
  while (bundle.size() > 1 && (bundle.back() == '/' || bundle.back() == '\\')) bundle.pop_back();
  const std::size_t slash = bundle.find_last_of("/\\");
  std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const std::string suffix = ".vst3";
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return bundle + "/Contents/" + kArchitectureFolder + "/" + name + kBinaryExtension;
}

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& path, std::string& error) {
  std::unique_ptr<Vst3Module> module(new Vst3Module());
  module->path_ = path;
  module->binary_ = binaryOf(path);
  module->handle_ = openLibrary(module->binary_, error);
  if (!module->handle_) return nullptr;

  auto getFactory =
      reinterpret_cast<vst3::GetFactoryProc>(symbolOf(module->handle_, "GetPluginFactory"));
  if (!getFactory) {
    error = module->binary_ + " exports no GetPluginFactory";
    return nullptr;
  }
#if defined(_WIN32)
  if (auto init = reinterpret_cast<vst3::InitDllProc>(symbolOf(module->handle_, "InitDll"))) {
    if (!init()) {
      error = module->binary_ + ": InitDll refused";
      return nullptr;
    }
    module->entered_ = true;
  }
#else
  auto entry = reinterpret_cast<vst3::ModuleEntryProc>(symbolOf(module->handle_, "ModuleEntry"));
  // ModuleExit is looked up before the entry call, so a module that could not be left again is
  // never entered.
  if (!entry || !symbolOf(module->handle_, "ModuleExit")) {
    error = module->binary_ + " exports no ModuleEntry and ModuleExit";
    return nullptr;
  }
  // On refusal entered_ is still false, so the destructor closes the library without calling
  // ModuleExit.
  if (!entry(module->handle_)) {
    error = module->binary_ + ": ModuleEntry refused";
    return nullptr;
  }
  module->entered_ = true;
#endif

  module->factory_ = getFactory();
  if (!module->factory_) {
    error = module->binary_ + ": GetPluginFactory gave no factory";
    return nullptr;
  }
  void* f3 = nullptr;
  if (module->factory_->queryInterface(vst3::IPluginFactory3::iid.bytes, &f3) == vst3::kResultOk)
    module->factory3_ = static_cast<vst3::IPluginFactory3*>(f3);
  void* f2 = nullptr;
  vst3::IPluginFactory2* factory2 = nullptr;
  // This reference is needed only while the classes are read and is released after the loop; the
  // one in factory3_ is kept until the destructor.
  if (module->factory_->queryInterface(vst3::IPluginFactory2::iid.bytes, &f2) == vst3::kResultOk)
    factory2 = static_cast<vst3::IPluginFactory2*>(f2);

  module->factory_->getFactoryInfo(&module->factoryInfo_);
  const vst3::int32 count = module->factory_->countClasses();
  for (vst3::int32 i = 0; i < count; ++i) {
    vst3::PClassInfo info{};
    // A record that cannot be read is skipped, so a position in classes_ may be lower than the
    // factory's own index.
    if (module->factory_->getClassInfo(i, &info) != vst3::kResultOk) continue;
    Vst3ClassInfo c;
    std::memcpy(c.cid.bytes, info.cid, sizeof info.cid);
    c.category = field(info.category, sizeof info.category);
    c.name = field(info.name, sizeof info.name);
    c.cardinality = info.cardinality;
    vst3::PClassInfo2 info2{};
    // Both records are asked for with the same index. If the second fails, its texts stay empty
    // and classFlags stays 0, but the class is still listed.
    if (factory2 && factory2->getClassInfo2(i, &info2) == vst3::kResultOk) {
      c.subCategories = field(info2.subCategories, sizeof info2.subCategories);
      c.vendor = field(info2.vendor, sizeof info2.vendor);
      c.version = field(info2.version, sizeof info2.version);
      c.sdkVersion = field(info2.sdkVersion, sizeof info2.sdkVersion);
      c.classFlags = info2.classFlags;
    }
    module->classes_.push_back(c);
  }
  if (factory2) factory2->release();
  return module;
}

// The order matters: the factory's code lies in the library, so its references go before the exit
// call, and the library is closed last. Pointers from factory() and factory3() must not be used
// afterwards.
Vst3Module::~Vst3Module() {
  if (factory3_) factory3_->release();
  if (factory_) factory_->release();
  if (entered_) {
#if defined(_WIN32)
    if (auto exit = reinterpret_cast<vst3::ExitDllProc>(symbolOf(handle_, "ExitDll"))) exit();
#else
    if (auto exit = reinterpret_cast<vst3::ModuleExitProc>(symbolOf(handle_, "ModuleExit"))) exit();
#endif
  }
  if (handle_) closeLibrary(handle_);
}

// Returns copies, which stay valid after the module is gone.
std::vector<Vst3ClassInfo> Vst3Module::processorClasses() const {
  std::vector<Vst3ClassInfo> result;
  for (const Vst3ClassInfo& c : classes_)
    if (c.category == vst3::kVstAudioEffectClass) result.push_back(c);
  return result;
}

}  // namespace host
