// Which thread is running, cheaply enough for the audio thread: no system call, no lock and,
// on Windows, no call into a system DLL (the thread's own environment block is read).
#pragma once

#include <cstdint>

namespace platform {

// A value that differs between threads that are alive at the same time; never 0.
std::uintptr_t currentThreadToken();

}  // namespace platform
