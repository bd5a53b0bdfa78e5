// The installation folder is the folder that holds the loaded plug-in; load errors are
// written to standard error with their title.
#include <dlfcn.h>

#include <cstdio>

#include "platform/LoadEnvironment.h"

namespace platform {
namespace {

class LinuxLoadEnvironment : public LoadEnvironment {
 public:
  bool installationFolder(std::string& folder) override {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&systemLoadEnvironment), &info) || !info.dli_fname) {
      folder.clear();
      return false;
    }
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      folder.clear();
      return false;
    }
    folder = path.substr(0, slash);
    return true;
  }

  std::string defaultBankPath(const std::string& folder) override {
    return folder + "/" + kDefaultBankFileName;
  }

  void showLoadError(const char* message) override {
    std::fprintf(stderr, "%s: %s\n", kLoadErrorTitle, message);
    std::fflush(stderr);
  }
};

}  // namespace

LoadEnvironment& systemLoadEnvironment() {
  static LinuxLoadEnvironment environment;
  return environment;
}

}  // namespace platform
