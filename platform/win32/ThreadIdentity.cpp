#include <windows.h>

#include "platform/ThreadIdentity.h"

namespace platform {

// The address of the thread environment block, read from the fs segment: unique for each
// live thread, and unlike GetCurrentThreadId or thread-local storage no call into kernel32.
// GCC takes the header's fs:0 read for an access to an empty array and warns; it is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
std::uintptr_t currentThreadToken() { return reinterpret_cast<std::uintptr_t>(NtCurrentTeb()); }
#pragma GCC diagnostic pop

}  // namespace platform
