/*
 * Gives each test its own temporary folder, has the platform layer install the plug-in for it, and
 * undoes both at the end. Banks go to the folder the plug-in is currently pointed at, which starts
 * as the temporary folder and may become a subfolder, so cleanup removes the outer one.
 */
#include "tests/integration/support/TestInstallation.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/integration/support/Platform.h"
#include "tests/support/BankWriter.h"

namespace gwit {
namespace {

std::string freshFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps concurrent test programs apart and the counter keeps installations within
  // one apart; a leftover folder of the same name only costs an attempt.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string folder = platform::temporaryRoot() + platform::pathSeparator() +
                               "gatewright-it-" + std::to_string(platform::processId()) + "-" +
                               std::to_string(counter++);
    if (std::filesystem::create_directory(folder)) return folder;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

}  // namespace

TestInstallation::TestInstallation(PluginEdition edition)
    : folder_(freshFolder()), bankFolder_(folder_) {
  try {
    library_ = platform::install(folder_, pluginPathOf(edition));
  } catch (...) {
    // The destructor does not run when the constructor throws, so the folder is removed here,
    // without letting a removal error replace the original exception.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

TestInstallation::~TestInstallation() {
  // Released before the folder is removed, because on Linux the loaded copy lies inside it.
  library_.reset();
  platform::uninstall(folder_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TestInstallation::bankPath() const {
  return bankFolder_ + platform::pathSeparator() + "BLM-Gatewright-default.fxb";
}

void TestInstallation::writeBank(const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(bankPath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + bankPath());
}

void TestInstallation::removeBank() {
  std::error_code ignored;
  std::filesystem::remove(bankPath(), ignored);
}

bool TestInstallation::forgetInstallationFolder() { return platform::forgetInstallationFolder(); }

bool TestInstallation::moveToFolderOfLength(std::size_t length) {
  if (length < folder_.size() + 2) return false;
  std::string nested = folder_;
  while (nested.size() < length) {
    std::size_t n = std::min<std::size_t>(40, length - nested.size() - 1);
    // From 20 characters to 62, 41 remain after the separator: taking 40 would leave room for a
    // bare separator only, so 39 are taken and the next round adds a separator and one letter.
    if (length - nested.size() - 1 - n == 1) --n;  // leave room for one more "\x"
    nested += platform::pathSeparator() + std::string(n, 'n');
  }
  // Asked first, so a refusal creates no folder and leaves the bank folder unchanged.
  if (!platform::pointAt(nested)) return false;
  std::filesystem::create_directories(nested);
  bankFolder_ = nested;
  return true;
}

bool TestInstallation::moveToSubfolder(const std::string& name) {
  const std::string nested = folder_ + platform::pathSeparator() + name;
  if (!platform::pointAt(nested)) return false;
  std::filesystem::create_directories(nested);
  bankFolder_ = nested;
  return true;
}

CreatedInstance TestInstallation::instantiate(host::Host& host) {
  CreatedInstance created;
  created.messages =
      platform::captureLoadMessages([&] { created.plugin = host.instantiate(*library_); });
  return created;
}

std::vector<std::uint8_t> emptyBank() {
  testsupport::BankSpec bank;
  bank.declaredPrograms = 0;
  return testsupport::writeBank(bank);
}

}  // namespace gwit
