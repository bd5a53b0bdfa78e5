// Windows: the plug-in reads its installation folder from the registry value "path" under
// HKEY_LOCAL_MACHINE\SOFTWARE\brightloom\Gatewright Demo and shows load errors in message
// boxes. The tests set the value themselves and catch each box as the host library's
// message-box watch reads and closes it.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "host/ExecutablePath.h"
#include "host/MessageBoxWatch.h"
#include "tests/integration/support/Platform.h"

namespace gwit::platform {
namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\brightloom\\Gatewright Demo";
constexpr const char* kRegistryValue = "path";

// `view` is 0 for the process's own view of the registry, or KEY_WOW64_32KEY or
// KEY_WOW64_64KEY for a chosen one.
void setRegistryFolder(const std::string& folder, REGSAM view = 0) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, nullptr, 0, KEY_SET_VALUE | view,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create the registry key");
  const LONG set =
      RegSetValueExA(key, kRegistryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>(folder.size() + 1));
  RegCloseKey(key);
  if (set != ERROR_SUCCESS) throw std::runtime_error("cannot set the registry value");
}

bool deleteRegistryValue(REGSAM view = 0) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_SET_VALUE | view, &key) !=
      ERROR_SUCCESS)
    return true;  // no key, no value
  const LONG deleted = RegDeleteValueA(key, kRegistryValue);
  RegCloseKey(key);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

// The registry view this process does not read by default, or 0 where there is none: a
// 64-bit process has the 32-bit view beside its own, a 32-bit one only on 64-bit Windows.
REGSAM otherRegistryView() {
#if defined(_WIN64)
  return KEY_WOW64_32KEY;
#else
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64 ? KEY_WOW64_64KEY : 0;
#endif
}

}  // namespace

std::string temporaryRoot() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof path, path);
  std::string root(path, n);
  while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
  return root;
}

unsigned long processId() { return GetCurrentProcessId(); }
char pathSeparator() { return '\\'; }

std::shared_ptr<host::PluginLibrary> install(const std::string& folder,
                                             const std::string& pluginPath) {
  setRegistryFolder(folder);
  // Every instance reads the registry afresh, so one loaded module of each binary serves
  // all installations.
  static std::map<std::string, std::shared_ptr<host::PluginLibrary>> loaded;
  std::shared_ptr<host::PluginLibrary>& library = loaded[pluginPath];
  if (!library) {
    std::string error;
    library = host::PluginLibrary::open(pluginPath, error);
    if (!library) throw std::runtime_error("cannot load the plug-in: " + error);
  }
  return library;
}

void uninstall(const std::string&) {
  deleteRegistryValue();
  if (const REGSAM other = otherRegistryView()) deleteRegistryValue(other);
}

bool forgetInstallationFolder() { return deleteRegistryValue(); }

bool pointAt(const std::string& folder) {
  setRegistryFolder(folder);
  return true;
}

std::string codePageNameBeyondAscii() {
  const wchar_t wide[] = L"caf\u00e9";
  char text[16] = {};
  BOOL lost = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, text, sizeof text, nullptr,
                          &lost) <= 0 ||
      lost)
    return {};
  return text;
}

bool pointOnlyTheOtherRegistryViewAt(const std::string& folder) {
  const REGSAM other = otherRegistryView();
  if (!other || !deleteRegistryValue()) return false;
  setRegistryFolder(folder, other);
  return true;
}

std::vector<LoadMessage> captureLoadMessages(const std::function<void()>& create) {
  std::vector<LoadMessage> messages;
  for (const host::ShownMessageBox& box : host::watchMessageBoxes(create))
    messages.push_back({box.title, box.text});
  return messages;
}

bool loadMessagesVisible(std::string& reason) {
  // Without a display MessageBoxA returns at once and no box appears to be caught.
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  reason = "DISPLAY is not set: Wine shows no message boxes, so the load messages cannot be read";
  return false;
}

vst::VstPluginMainProc exportedEntry(const host::PluginLibrary& library, const char* name) {
  HMODULE module = GetModuleHandleA(library.path().c_str());
  if (!module) return nullptr;
  return reinterpret_cast<vst::VstPluginMainProc>(
      reinterpret_cast<void*>(GetProcAddress(module, name)));
}

GuardedPointerArray::GuardedPointerArray(std::size_t count) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  pageSize_ = system.dwPageSize;
  void* pages = VirtualAlloc(nullptr, 2 * pageSize_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  DWORD previous = 0;
  if (pages == nullptr ||
      !VirtualProtect(static_cast<char*>(pages) + pageSize_, pageSize_, PAGE_NOACCESS, &previous))
    throw std::runtime_error("no guard page");
  pages_ = pages;
  pointers_ = reinterpret_cast<float**>(static_cast<char*>(pages) + pageSize_) - count;
}

GuardedPointerArray::~GuardedPointerArray() { VirtualFree(pages_, 0, MEM_RELEASE); }

}  // namespace gwit::platform
