/*
 * Answers null, since bitmap loading here ignores the module handle.
 */
#include "platform/Module.h"

namespace platform {
void* moduleHandle() { return nullptr; }
}  // namespace platform
