// Where the default bank comes from and where its load errors go. Windows: the
// installation folder from the registry, errors in message boxes. Linux: the folder that
// holds the loaded plug-in, errors on standard error. Tests substitute their own.
#pragma once

#include <string>

namespace platform {

constexpr const char* kLoadErrorTitle = "Gatewright: Load Error";
constexpr const char* kDefaultBankFileName = "BLM-Gatewright-default.fxb";

class LoadEnvironment {
 public:
  virtual ~LoadEnvironment() = default;
  // The installation folder (UTF-8); false when it cannot be found.
  virtual bool installationFolder(std::string& folder) = 0;
  // The folder followed by the path separator and the bank's file name.
  virtual std::string defaultBankPath(const std::string& folder) = 0;
  // Shows a load error to the user; holds the caller until it has been seen.
  virtual void showLoadError(const char* message) = 0;
};

// The environment of the platform the plug-in was built for.
LoadEnvironment& systemLoadEnvironment();

// No installation folder and nobody to tell: for effects whose bank, if any, comes from their
// caller (tools, tests).
class SilentLoadEnvironment : public LoadEnvironment {
 public:
  bool installationFolder(std::string& folder) override {
    folder.clear();
    return false;
  }
  std::string defaultBankPath(const std::string&) override { return {}; }
  void showLoadError(const char*) override {}
};

}  // namespace platform
