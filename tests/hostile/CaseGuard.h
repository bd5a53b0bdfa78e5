// Names the running case to whoever ends the process: a crash handler (signals on Linux,
// the unhandled-exception filter on Windows) and a watchdog thread that calls a case a hang
// once it overruns its budget. Both print the category and seed that replay it and exit.
#pragma once

#include <cstdint>

namespace hostile {

// Installs the crash handler and starts the watchdog; once per process.
void installCaseGuard(const char* program);
// The case now running and the seconds it may take.
void enterCase(int category, std::uint64_t seed, double budgetSeconds);
void leaveCase();

}  // namespace hostile
