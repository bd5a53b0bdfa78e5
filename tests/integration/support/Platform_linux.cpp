// Linux: the plug-in takes the folder of the loaded .so as its installation folder, so each
// installation gets its own copy of the built plug-in (a copy at another path is loaded as a
// separate module). Load errors go to standard error as "<title>: <message>\n".
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "host/ExecutablePath.h"
#include "tests/integration/support/Platform.h"

namespace gwit::platform {
namespace {

// Splits what the plug-in wrote to standard error into its messages. Anything that is not
// a load error in the expected form becomes a message without a title, so it shows up in a
// comparison instead of being dropped.
std::vector<LoadMessage> parseLoadErrors(const std::string& written) {
  const std::string prefix = std::string(kLoadErrorTitle) + ": ";
  std::vector<std::size_t> starts;
  for (std::size_t at = written.find(prefix); at != std::string::npos;
       at = written.find(prefix, at + 1)) {
    if (at == 0 || written[at - 1] == '\n') starts.push_back(at);
  }
  std::vector<LoadMessage> messages;
  const std::size_t first = starts.empty() ? written.size() : starts.front();
  if (first > 0) messages.push_back({"", written.substr(0, first)});
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t begin = starts[i] + prefix.size();
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : written.size();
    std::string text = written.substr(begin, end - begin);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    messages.push_back({kLoadErrorTitle, text});
  }
  return messages;
}

}  // namespace

std::string temporaryRoot() {
  std::string root = std::filesystem::temp_directory_path().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

unsigned long processId() { return static_cast<unsigned long>(getpid()); }
char pathSeparator() { return '/'; }

std::shared_ptr<host::PluginLibrary> install(const std::string& folder,
                                             const std::string& pluginPath) {
  const std::string copy = folder + "/" + std::filesystem::path(pluginPath).filename().string();
  std::filesystem::copy_file(pluginPath, copy, std::filesystem::copy_options::overwrite_existing);
  std::string error;
  std::shared_ptr<host::PluginLibrary> library = host::PluginLibrary::open(copy, error);
  if (!library) throw std::runtime_error("cannot load the plug-in copy: " + error);
  return library;
}

void uninstall(const std::string&) {}

bool forgetInstallationFolder() { return false; }

bool pointAt(const std::string&) { return false; }

bool pointOnlyTheOtherRegistryViewAt(const std::string&) { return false; }

std::string codePageNameBeyondAscii() { return {}; }

std::vector<LoadMessage> captureLoadMessages(const std::function<void()>& create) {
  std::FILE* sink = std::tmpfile();
  if (!sink) throw std::runtime_error("no temporary file for standard error");
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(sink), STDERR_FILENO);
  try {
    create();
  } catch (...) {
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(sink);
    throw;
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::string written;
  std::rewind(sink);
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) written.append(chunk, n);
  std::fclose(sink);
  return parseLoadErrors(written);
}

bool loadMessagesVisible(std::string&) { return true; }

vst::VstPluginMainProc exportedEntry(const host::PluginLibrary& library, const char* name) {
  // The library is loaded already; RTLD_NOLOAD only finds its handle.
  void* handle = dlopen(library.path().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* symbol = dlsym(handle, name);
  dlclose(handle);
  return reinterpret_cast<vst::VstPluginMainProc>(symbol);
}

GuardedPointerArray::GuardedPointerArray(std::size_t count)
    : pageSize_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
  void* pages =
      mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED || mprotect(static_cast<char*>(pages) + pageSize_, pageSize_, PROT_NONE))
    throw std::runtime_error("no guard page");
  pages_ = pages;
  pointers_ = reinterpret_cast<float**>(static_cast<char*>(pages) + pageSize_) - count;
}

GuardedPointerArray::~GuardedPointerArray() { munmap(pages_, 2 * pageSize_); }

}  // namespace gwit::platform
