#include "tools/render/Interruption.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace render {
namespace {

std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& registry() {
  static std::vector<std::string> paths;
  return paths;
}

struct Report {
  std::mutex lock;
  std::size_t expected = 0;
  std::vector<std::string> written;
  std::atomic<bool> openLine{false};
};
Report& report() {
  static Report r;
  return r;
}

// Straight to the standard error's file, past stdio: another thread may hold its lock.
void writeError(const std::string& text) {
#if defined(_WIN32)
  DWORD done = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &done,
            nullptr);
#else
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(2, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
#endif
}

void tellWhatWasWritten(const std::string& cause) {
  Report& r = report();
  std::lock_guard<std::mutex> lock(r.lock);
  std::string text = r.openLine ? "\n" : "";
  text += "gatewright-render: " + cause + ": " + std::to_string(r.written.size()) + " of " +
          std::to_string(std::max(r.expected, r.written.size())) +
          " files written, the rest removed; nothing else changed\n";
  for (const std::string& file : r.written) text += "  written: " + file + "\n";
  writeError(text);
}

// Removes every registered file, says what was written, and ends the process; called with
// the registry locked. Nothing else is locked here (no stdio: another thread may hold a
// stream's lock).
[[noreturn]] void removeAndExit(int status, const std::string& cause = "interrupted") {
  for (const std::string& p : registry()) std::remove(p.c_str());
  tellWhatWasWritten(cause);
#if defined(_WIN32)
  ExitProcess(static_cast<UINT>(status));
#else
  _exit(status);
#endif
}

#if defined(_WIN32)
BOOL WINAPI onConsoleEvent(DWORD event) {
  int status = 130;  // Ctrl+C, Ctrl+Break
  if (event == CTRL_CLOSE_EVENT) status = 129;
  if (event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) status = 143;
  std::lock_guard<std::mutex> lock(registryLock());
  removeAndExit(status);
}
#endif

// What std::terminate runs: the exception in flight, if any, named on standard error, then
// the interruption's cleanup.
int failureExitStatus = 1;
[[noreturn]] void onTerminate() {
  std::string what = "an unexpected error";
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      what = "out of memory";
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  }
  // Not waited for: the failing thread may hold it.
  std::unique_lock<std::mutex> lock(registryLock(), std::try_to_lock);
  removeAndExit(failureExitStatus, "failed (" + what + ")");
}

}  // namespace

void installInterruptCleanup(int failureStatus) {
  static std::once_flag once;
  std::call_once(once, [failureStatus] {
    failureExitStatus = failureStatus;
    std::set_terminate(&onTerminate);
#if defined(_WIN32)
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    // A file grown past the size limit gives an error (EFBIG) to report, not a killed process.
    signal(SIGXFSZ, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
      int sig = 0;
      while (sigwait(&set, &sig) != 0) {
      }
      std::lock_guard<std::mutex> lock(registryLock());
      removeAndExit(128 + sig);
    }).detach();
#endif
  });
}

void registerTemporary(const std::string& path) {
  std::lock_guard<std::mutex> lock(registryLock());
  registry().push_back(path);
}

void forgetTemporary(const std::string& path) {
  std::lock_guard<std::mutex> lock(registryLock());
  auto& r = registry();
  const auto at = std::find(r.begin(), r.end(), path);
  if (at != r.end()) r.erase(at);
}

std::unique_lock<std::mutex> holdInterruptCleanup() {
  return std::unique_lock<std::mutex>(registryLock());
}

void expectOutputs(std::size_t count) {
  std::lock_guard<std::mutex> lock(report().lock);
  report().expected = count;
}

void noteWritten(const std::string& destination) {
  std::lock_guard<std::mutex> lock(report().lock);
  report().written.push_back(destination);
}

void noteOpenLine(bool open) { report().openLine = open; }

}  // namespace render
