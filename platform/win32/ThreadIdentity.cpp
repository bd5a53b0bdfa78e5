#include <windows.h>

#include "platform/ThreadIdentity.h"

namespace platform {

// The address of the thread environment block, read from the fs segment: unique for each
// live thread, and unlike GetCurrentThreadId or thread-local storage no call into kernel32.
std::uintptr_t currentThreadToken() { return reinterpret_cast<std::uintptr_t>(NtCurrentTeb()); }

}  // namespace platform
