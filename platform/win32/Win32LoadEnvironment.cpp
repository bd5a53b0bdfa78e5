// The installation folder is the registry value "path" under
// HKEY_LOCAL_MACHINE\SOFTWARE\brightloom\Gatewright Demo, read in the process's own view of
// the registry: the 64-bit DLL reads the 64-bit view, the 32-bit DLL on 64-bit Windows the
// 32-bit view (WOW6432Node); the release's .reg file sets each view to its DLL's folder.
// The key is opened for reading only, so users without administrator rights load the bank
// too.
#include <windows.h>

#include "platform/LoadEnvironment.h"
#include "platform/SystemText.h"

namespace platform {
namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\brightloom\\Gatewright Demo";
constexpr DWORD kMaxFolderBytes = 200;

class Win32LoadEnvironment : public LoadEnvironment {
 public:
  bool installationFolder(std::string& folder) override {
    char buffer[256] = {};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      folder.clear();
      return false;
    }
    DWORD type = REG_SZ;
    DWORD size = kMaxFolderBytes;
    const LONG read =
        RegQueryValueExA(key, "path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    const LONG closed = RegCloseKey(key);
    if (read != ERROR_SUCCESS || closed != ERROR_SUCCESS) {
      folder.clear();
      return false;
    }
    // The buffer was cleared and at most 200 bytes were written, in the machine's code page.
    folder = utf8FromSystemText(buffer);
    return true;
  }

  std::string defaultBankPath(const std::string& folder) override {
    return folder + "\\" + kDefaultBankFileName;
  }

  void showLoadError(const char* message) override {
    MessageBoxA(nullptr, message, kLoadErrorTitle, MB_ICONERROR | MB_OK);
  }
};

}  // namespace

LoadEnvironment& systemLoadEnvironment() {
  static Win32LoadEnvironment environment;
  return environment;
}

}  // namespace platform
