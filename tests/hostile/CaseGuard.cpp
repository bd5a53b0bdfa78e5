/*
 * Keeps the running case's category, seed and deadline in atomics, so that a crash handler or the
 * watchdog thread can print the command that replays it. installCaseGuard comes first, then each
 * case is bracketed by enterCase and leaveCase. Crashes caught here end the process with code 2,
 * hangs with 3; in sanitizer builds off Windows the sanitizer ends it and only the announcement is
 * added.
 */
#include "tests/hostile/CaseGuard.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#include <csignal>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
#define HOSTILE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HOSTILE_SANITIZED 1
#endif
#if defined(HOSTILE_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace hostile {
namespace {

// Written before a case starts, read by the handlers: plain words, no allocation there.
std::atomic<int> currentCategory{0};
std::atomic<std::uint64_t> currentSeed{0};
std::atomic<std::int64_t> deadlineMs{0};  // 0: no case running
const char* programName = "hostile_suite";

// Steady clock, so setting the system time can neither trigger a hang report nor delay one.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Formats without the heap, as it runs inside a crash handler.
void announce(const char* what) {
  char line[256];
  std::snprintf(
      line, sizeof line, "\n%s in category %d, seed %llu; replay: %s --category %d --seed %llu\n",
      what, currentCategory.load(), static_cast<unsigned long long>(currentSeed.load()),
      programName, currentCategory.load(), static_cast<unsigned long long>(currentSeed.load()));
#if defined(_WIN32)
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(std::strlen(line)), &written,
            nullptr);
#else
  ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
  (void)ignored;
#endif
}

#if defined(_WIN32)
LONG WINAPI onUnhandled(EXCEPTION_POINTERS* info) {
  char what[64];
  std::snprintf(what, sizeof what, "CRASH (exception 0x%08lx)",
                static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  announce(what);
  ExitProcess(2);
}
#elif !defined(HOSTILE_SANITIZED)
void onSignal(int signal) {
  char what[32];
  std::snprintf(what, sizeof what, "CRASH (signal %d)", signal);
  announce(what);
  _exit(2);
}
#endif

void watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // Loaded once: if leaveCase stored 0 between two separate loads, the second comparison would
    // take a finished case for a hang.
    const std::int64_t deadline = deadlineMs.load();
    if (deadline != 0 && nowMs() > deadline) {
      announce("HANG (case overran its budget)");
      // Skips destructors and atexit handlers, which could block on whatever the hung case still
      // holds.
      std::_Exit(3);
    }
  }
}

}  // namespace

void installCaseGuard(const char* program) {
  // Only the pointer is kept, so the string must last as long as the process, as argv[0] does.
  programName = program;
#if defined(_WIN32)
  SetUnhandledExceptionFilter(onUnhandled);
#elif defined(HOSTILE_SANITIZED)
  // The sanitizer's own report says more than a signal handler could; it names the case
  // through its death callback.
  __sanitizer_set_death_callback([] { announce("SANITIZER REPORT"); });
#else
  // SIGABRT also brings in failed asserts and std::terminate.
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, onSignal);
#endif
  // Detached because watch never returns; destroying a joinable std::thread would terminate the
  // process.
  std::thread(watch).detach();
}

void enterCase(int category, std::uint64_t seed, double budgetSeconds) {
  currentCategory = category;
  currentSeed = seed;
  // Stored last, so once the watchdog sees this deadline the category and seed are already this
  // case's. A budget of 2.5 seconds adds 2500 ms, and the 250 ms polling can report the hang that
  // much later.
  deadlineMs = nowMs() + static_cast<std::int64_t>(budgetSeconds * 1000.0);
}

void leaveCase() { deadlineMs = 0; }

}  // namespace hostile
