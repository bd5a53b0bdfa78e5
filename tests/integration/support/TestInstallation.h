// A fresh installation of the plug-in for one test: a temporary folder that the plug-in
// takes as its installation folder, the default bank written there, and instances created
// while their load messages are captured.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "tests/integration/support/LoadMessage.h"
#include "tests/integration/support/PluginEdition.h"

namespace gwit {

struct CreatedInstance {
  std::unique_ptr<host::Plugin> plugin;  // null when the entry point gave no effect
  std::vector<LoadMessage> messages;     // shown while the instance was created
};

class TestInstallation {
 public:
  explicit TestInstallation(PluginEdition edition = PluginEdition::kMono);
  ~TestInstallation();
  TestInstallation(const TestInstallation&) = delete;
  TestInstallation& operator=(const TestInstallation&) = delete;

  void writeBank(const std::vector<std::uint8_t>& bytes);
  void removeBank();
  // False where the plug-in always finds its folder (Linux).
  bool forgetInstallationFolder();
  // Moves the installation into nested subfolders whose full path has exactly `length`
  // characters; later banks are written there. False where the plug-in's folder cannot be
  // chosen (Linux) or `length` is too short.
  bool moveToFolderOfLength(std::size_t length);

  // Moves the installation into its subfolder `name`, in the system's narrow text (Windows:
  // the machine's code page, as the registry value holds it); later banks are written there.
  // False where the plug-in's folder cannot be chosen (Linux).
  bool moveToSubfolder(const std::string& name);

  const host::PluginLibrary& library() const { return *library_; }
  const std::string& folder() const { return bankFolder_; }
  // Where the plug-in looks for its default bank.
  std::string bankPath() const;

  CreatedInstance instantiate(host::Host& host);

 private:
  std::string folder_;      // removed with everything in it when the installation ends
  std::string bankFolder_;  // where the plug-in is pointed: folder_ or a subfolder of it
  std::shared_ptr<host::PluginLibrary> library_;
};

// A bank that declares no programs: instances keep their defaults and show no message.
std::vector<std::uint8_t> emptyBank();

}  // namespace gwit
