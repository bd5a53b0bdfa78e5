// Special files where the default bank belongs: a new instance must come up within a time
// limit with its defaults and the loader's message, never block (a FIFO), allocate without
// bound (a directory's or a device's size) or read a huge file whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/integration/support/Platform.h"
#include "tests/integration/support/SampleBank.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

namespace fs = std::filesystem;
using testsupport::BankSpec;

constexpr std::uintmax_t kLimit = std::uintmax_t{64} << 20;  // the loader's largest bank
// Long enough for a loaded sanitizer build; a loader that blocks never gets there.
constexpr auto kTimeLimit = std::chrono::seconds(20);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << path;
}

// The sample bank, padded with a sparse tail of zeros to `size` bytes (the reader ignores
// what follows the last record); false with the reason where the file system refuses.
bool writePaddedBank(const std::string& path, std::uintmax_t size, std::string& why) {
  writeFile(path, testsupport::writeBank(sampleBank(30)));
  std::error_code error;
  fs::resize_file(path, size, error);
  why = error.message();
  return !error;
}

// Keeps appending to the bank file while the instance is created, up to well below the limit.
class GrowingFile {
 public:
  explicit GrowingFile(const std::string& path) : path_(path) {
    writeFile(path, testsupport::writeBank(sampleBank(30)));
    writer_ = std::thread([this] {
      std::ofstream out(path_, std::ios::binary | std::ios::app);
      const std::vector<char> block(1 << 16, 0x5a);
      for (int n = 0; n < 512 && !stop_.load(); ++n) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~GrowingFile() {
    stop_.store(true);
    writer_.join();
  }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

struct SpecialCase {
  const char* name;
  // Puts the special file at the bank's path; false (with `why`) where it cannot be made here.
  std::function<bool(const std::string& path, std::string& why)> make;
  int loaded;           // programs 0 .. loaded - 1 come from the sample bank
  const char* message;  // the one load message, or null for none
};

#ifndef _WIN32
bool makeFifo(const std::string& path, std::string& why) {
  if (mkfifo(path.c_str(), 0600) == 0) return true;
  why = "mkfifo failed";
  return false;
}

bool makeDevice(const std::string& path, std::string& why) {
  std::error_code error;
  fs::create_symlink("/dev/zero", path, error);
  why = error.message();
  return !error;
}
#endif

const SpecialCase kSpecialCases[] = {
#ifndef _WIN32
    {"Fifo", makeFifo, 0, kCannotOpenMessage},
    {"Device", makeDevice, 0, kCannotOpenMessage},
#endif
    {"Directory", [](const std::string& path, std::string&) { return fs::create_directory(path); },
     0, kCannotOpenMessage},
    {"BankAtTheSizeLimit",
     [](const std::string& path, std::string& why) { return writePaddedBank(path, kLimit, why); },
     30, nullptr},
    {"BankOneByteOverTheLimit",
     [](const std::string& path, std::string& why) {
       return writePaddedBank(path, kLimit + 1, why);
     },
     0, kCorruptedMessage},
    // 8 GiB: more than a 32-bit size holds (Wine refuses a sparse file of 1 TiB).
    {"HugeSparseFile",
     [](const std::string& path, std::string& why) {
       return writePaddedBank(path, std::uintmax_t{1} << 33, why);
     },
     0, kCorruptedMessage},
};

void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.name; }

class SpecialBankFileTest : public ::testing::TestWithParam<SpecialCase> {};

// Creates an instance on a thread of its own, so a loader that blocks fails the case instead
// of the whole program. A FIFO is then opened for writing and closed, which ends the read.
CreatedInstance instantiateWithin(TestInstallation& installation, host::Host& host) {
  std::packaged_task<CreatedInstance()> task([&] { return installation.instantiate(host); });
  std::future<CreatedInstance> created = task.get_future();
  std::thread creator(std::move(task));
  if (created.wait_for(kTimeLimit) != std::future_status::ready) {
    ADD_FAILURE() << "the instance was not created within the time limit";
#ifndef _WIN32
    const int fd = open(installation.bankPath().c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
#endif
    if (created.wait_for(kTimeLimit) != std::future_status::ready) {
      std::fprintf(stderr, "the instance is still being created: giving up\n");
      std::abort();
    }
  }
  creator.join();
  return created.get();
}

TEST_P(SpecialBankFileTest, InstanceComesUpWithTheLoadersMessage) {
  const SpecialCase& c = GetParam();
  for (PluginEdition edition : kEditions) {
    SCOPED_TRACE(editionName(edition));
    TestInstallation installation(edition);
    std::string why;
    if (!c.make(installation.bankPath(), why)) GTEST_SKIP() << "cannot make it here: " << why;
    host::Host host;
    CreatedInstance created = instantiateWithin(installation, host);
    ASSERT_NE(created.plugin, nullptr);
    EXPECT_EQ(bankStateDifferences(*created.plugin, sampleBank(30), c.loaded), "");
    std::string invisible;
    if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
    const std::vector<LoadMessage> expected =
        c.message ? std::vector<LoadMessage>{loadError(c.message)} : std::vector<LoadMessage>{};
    EXPECT_EQ(created.messages, expected);
    std::error_code ignored;
    fs::remove(installation.bankPath(), ignored);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialBankFileTest, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bank that grows while it is read is read up to its size when opened: the programs load.
TEST(SpecialBankFileTest, GrowingFileLoadsWhatItHeldWhenOpened) {
  TestInstallation installation;
  GrowingFile growing(installation.bankPath());
  host::Host host;
  CreatedInstance created = instantiateWithin(installation, host);
  ASSERT_NE(created.plugin, nullptr);
  EXPECT_EQ(bankStateDifferences(*created.plugin, sampleBank(30), 30), "");
  std::string invisible;
  if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
  EXPECT_EQ(created.messages, std::vector<LoadMessage>{});
}

}  // namespace
}  // namespace gwit
