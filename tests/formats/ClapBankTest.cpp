// A default bank beside Gatewright.clap replaces the built-in factory programs, with its
// load messages in the host's log, in a folder of any name: the host hands the plug-in its
// path as UTF-8, and the bank is read by that name.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ClapInstance.h"
#include "host/ClapModule.h"
#include "host/ExecutablePath.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

// The folders the file is copied into: a plain name, and one with a letter beyond ASCII
// that the machine's code page holds (the host's path names it in that code page, the
// plug-in gets it as UTF-8).
struct FolderName {
  const char* what;
  const char* name;  // UTF-8
};
const FolderName kFolders[] = {
    {"plain", "gw-clap-bank-"},
    {"beyond ASCII", "gw-clap-caf\xc3\xa9-"},
};

// `path` as the system's narrow text, as a host's command line names it.
std::string systemText(const fs::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), n, nullptr, nullptr);
  return text;
#else
  return path.string();
#endif
}

std::vector<char> factoryBank() {
  std::ifstream in(host::executableFolder() + "/BLM-Gatewright-default.fxb", std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// A copy of Gatewright.clap in a folder of its own, with `bank` beside it (none when empty).
struct ClapCopy {
  ClapCopy(const FolderName& folderName, const std::vector<char>& bank) {
    folder = fs::temp_directory_path() /
             fs::u8path(folderName.name + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::u8path(host::executableFolder()) / "Gatewright.clap",
                  folder / "Gatewright.clap");
    if (!bank.empty()) {
      std::ofstream out(folder / "BLM-Gatewright-default.fxb", std::ios::binary);
      out.write(bank.data(), static_cast<std::streamsize>(bank.size()));
    }
  }
  ~ClapCopy() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // What the plug-in said into the host's log while one instance was made.
  std::vector<std::string> logOfAnInstance() const {
    std::string error;
    auto module = host::ClapModule::open(systemText(folder / "Gatewright.clap"), error);
    EXPECT_NE(module, nullptr) << error;
    if (!module) return {};
    const clap_plugin_descriptor_t* descriptor = module->choose("", 1);
    EXPECT_NE(descriptor, nullptr);
    if (!descriptor) return {};
    auto instance = host::ClapInstance::create(*module, *descriptor, error);
    EXPECT_NE(instance, nullptr) << error;
    return instance ? instance->takeLogLines() : std::vector<std::string>{};
  }
  fs::path folder;
};

bool saysCorrupted(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.find("BLM-Gatewright-default.fxb is corrupted") != std::string::npos) return true;
  return false;
}

TEST(ClapBank, ABankBesideTheFileIsReadInAFolderOfAnyName) {
#ifdef _WIN32
  BOOL lost = FALSE;
  const std::wstring beyond = fs::u8path(kFolders[1].name).wstring();
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, beyond.c_str(), -1, nullptr, 0, nullptr, &lost);
  ASSERT_FALSE(lost) << "the folder's name must be text of the code page " << GetACP();
#endif
  std::vector<char> damaged = factoryBank();
  ASSERT_GT(damaged.size(), 1000u);
  damaged.resize(damaged.size() / 2);  // ends inside a program record
  for (const FolderName& name : kFolders) {
    SCOPED_TRACE(name.what);
    // A damaged bank is found, read and reported; with none beside the file, nothing is said.
    EXPECT_TRUE(saysCorrupted(ClapCopy(name, damaged).logOfAnInstance()));
    EXPECT_EQ(ClapCopy(name, {}).logOfAnInstance(), std::vector<std::string>{});
  }
}

}  // namespace
