#include "vst3/BundleBank.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/LoadEnvironment.h"
#include "platform/Module.h"
#include "platform/RegularFile.h"

namespace gw {
namespace vst3plugin {
namespace {

// The bundle's Contents/Resources folder, from the binary in Contents/<platform>/.
std::string resourcesFolder() {
  std::string path = platform::moduleFilePath();
  for (int up = 0; up < 2; ++up) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    path.resize(slash);
  }
  return path + "/Resources";
}

class BundleEnvironment final : public platform::LoadEnvironment {
 public:
  explicit BundleEnvironment(std::string folder) : folder_(std::move(folder)) {}
  bool installationFolder(std::string& folder) override {
    folder = folder_;
    return !folder_.empty();
  }
  std::string defaultBankPath(const std::string& folder) override {
    return folder + "/" + platform::kDefaultBankFileName;
  }
  void showLoadError(const char* message) override {
    std::fprintf(stderr, "%s: %s\n", platform::kLoadErrorTitle, message);
    std::fflush(stderr);
  }

 private:
  std::string folder_;
};

}  // namespace

void loadBundleBank(GateCore& core) {
  core.loadFactoryBank();
  const std::string folder = resourcesFolder();
  if (folder.empty()) return;
  BundleEnvironment environment(folder);
  // Only a bank that is there is read: its absence is the normal case. The path is UTF-8
  // (of the module's wide file name), so it is asked for as the bank is read.
  std::vector<std::uint8_t> probe;
  if (platform::readRegularFile(environment.defaultBankPath(folder), 0, probe) ==
      platform::FileRead::notOpened)
    return;
  core.loadDefaultBank(environment);
}

}  // namespace vst3plugin
}  // namespace gw
