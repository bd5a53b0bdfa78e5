// Windows: the plug-in reads its installation folder, where the default bank lies, from the
// registry. The format tests point it at the folder of the test program, where the build
// puts the factory bank, so that no instance waits on a load message.
#if defined(_WIN32)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/ExecutablePath.h"

namespace {

class BankFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string folder = host::executableFolder();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\brightloom\\Gatewright Demo", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const LONG set =
        RegSetValueExA(key, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    ASSERT_EQ(set, ERROR_SUCCESS);
  }
};

::testing::Environment* const kBankFolder = ::testing::AddGlobalTestEnvironment(new BankFolder);

}  // namespace
#endif
