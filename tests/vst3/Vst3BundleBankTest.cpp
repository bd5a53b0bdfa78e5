// A default bank in the bundle's Contents/Resources replaces the built-in factory programs;
// a damaged one says so on standard error (no message box), and the plug-in still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "tests/vst3/Vst3Rig.h"

namespace vst3test {
namespace {

namespace fs = std::filesystem;

std::vector<char> factoryBank() {
  std::ifstream in(host::executableFolder() + "/BLM-Gatewright-default.fxb", std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The folders a bundle is copied into: a plain name, and one outside every machine's code
// page (Greek and Chinese letters), where a bank opened by the narrow file functions of
// Windows would not be found.
const char* const kFolderNames[] = {
    "gw-vst3-bank-",
    "gw-vst3-bank-\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1-\xe7\x94\xa8\xe6\x88\xb7-",
};

// A copy of the bundle with `bank` as its default bank, in a folder named `name` (UTF-8).
struct BundleCopy {
  BundleCopy(const std::vector<char>& bank, const std::string& name) {
    folder = fs::temp_directory_path() /
             fs::u8path(name + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(bundlePath(), folder / "Gatewright.vst3", fs::copy_options::recursive);
    fs::create_directories(folder / "Gatewright.vst3" / "Contents" / "Resources");
    std::ofstream out(
        folder / "Gatewright.vst3" / "Contents" / "Resources" / "BLM-Gatewright-default.fxb",
        std::ios::binary);
    out.write(bank.data(), static_cast<std::streamsize>(bank.size()));
  }
  ~BundleCopy() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
};

std::vector<std::string> programsOf(const BundleCopy& copy, std::string& said) {
  ::testing::internal::CaptureStderr();
  std::vector<std::string> names;
  {
    std::string error;
    auto module = host::Vst3Module::open((copy.folder / "Gatewright.vst3").u8string(), error);
    EXPECT_NE(module, nullptr) << error;
    if (module) {
      auto instance = host::Vst3Instance::create(*module, "Gatewright", 0, {}, error);
      EXPECT_NE(instance, nullptr) << error;
      if (instance) names = instance->programNames();
    }
  }
  said = ::testing::internal::GetCapturedStderr();
  return names;
}

TEST(Vst3BundleBank, ABankInTheResourcesReplacesTheFactoryPrograms) {
  std::vector<char> bank = factoryBank();
  ASSERT_GT(bank.size(), 1000u);
  const std::string from = "Init Clean";
  auto at = std::search(bank.begin(), bank.end(), from.begin(), from.end());
  ASSERT_NE(at, bank.end());
  const std::string to = "Bundle Bank";  // fits the 28 bytes of a program name
  std::copy(to.begin(), to.end(), at);
  for (const char* name : kFolderNames) {
    SCOPED_TRACE(name);
    BundleCopy copy(bank, name);
    std::string said;
    const std::vector<std::string> names = programsOf(copy, said);
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[0], "Bundle Bank");
    EXPECT_EQ(names[1], "Trance Gate 8ths");
    EXPECT_EQ(said, "");
  }
}

TEST(Vst3BundleBank, ADamagedBankIsReportedOnStandardError) {
  std::vector<char> bank = factoryBank();
  bank.resize(bank.size() / 2);  // ends inside a program record
  for (const char* name : kFolderNames) {
    SCOPED_TRACE(name);
    BundleCopy copy(bank, name);
    std::string said;
    const std::vector<std::string> names = programsOf(copy, said);
    EXPECT_EQ(names.size(), 30u);  // the plug-in loads all the same
    EXPECT_NE(said.find("Gatewright: Load Error"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace vst3test
