#include <pthread.h>

#include "platform/ThreadIdentity.h"

namespace platform {

// glibc's pthread_self reads the thread pointer register: no system call.
std::uintptr_t currentThreadToken() { return static_cast<std::uintptr_t>(pthread_self()); }

}  // namespace platform
