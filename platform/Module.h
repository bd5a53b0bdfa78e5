#pragma once

namespace platform {
// The plug-in module's instance handle (Windows); null elsewhere.
void* moduleHandle();
}  // namespace platform
