/*
 * Finds the module by the address of its own function, without raising the module's reference
 * count.
 */
#include "platform/win32/OwnModule.h"

namespace platform {

HMODULE ownModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&ownModule), &module);
  return module;
}

}  // namespace platform
