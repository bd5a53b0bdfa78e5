// A bank of three programs cut short at every field boundary and inside some fields: the
// programs whose records lie wholly in the file are loaded, the rest keep their defaults, and
// every cut file is reported as corrupted.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/integration/support/Platform.h"
#include "tests/integration/support/SampleBank.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

constexpr int kPrograms = 3;
constexpr std::size_t kHeaderSize = 156;
constexpr std::size_t kRecordSize = 56 + 4 * 559;

std::vector<std::size_t> cutLengths() {
  std::set<std::size_t> lengths;
  // Bank header: its seven words, the reserved area, and inside a word.
  for (std::size_t at : {0, 4, 8, 12, 16, 20, 24, 28, 156, 2, 27, 29, 100, 155}) lengths.insert(at);
  for (int r = 0; r < kPrograms; ++r) {
    const std::size_t start = kHeaderSize + r * kRecordSize;
    // Record header words, name, the first, some and the last values, and inside fields.
    for (std::size_t at : {0, 4, 8, 12, 16, 20, 24, 28, 56, 60, 56 + 4 * 300, 56 + 4 * 558, 1, 30,
                           55, 57, 56 + 4 * 559 - 1})
      lengths.insert(start + at);
  }
  lengths.insert(kHeaderSize + kPrograms * kRecordSize);  // the whole file
  return {lengths.begin(), lengths.end()};
}

class TruncatedBankTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TruncatedBankTest, LoadsOnlyWholeRecords) {
  const testsupport::BankSpec bank = sampleBank(kPrograms);
  std::vector<std::uint8_t> bytes = testsupport::writeBank(bank);
  ASSERT_EQ(bytes.size(), kHeaderSize + kPrograms * kRecordSize);
  const std::size_t length = GetParam();
  const bool whole = length == bytes.size();
  bytes.resize(length);
  const int loaded = length < kHeaderSize ? 0
                                          : static_cast<int>(std::min<std::size_t>(
                                                kPrograms, (length - kHeaderSize) / kRecordSize));

  TestInstallation installation;
  installation.writeBank(bytes);
  host::Host host;
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  EXPECT_EQ(bankStateDifferences(*created.plugin, bank, loaded), "");

  std::string invisible;
  if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
  EXPECT_EQ(created.messages, whole ? std::vector<LoadMessage>{}
                                    : std::vector<LoadMessage>{loadError(kCorruptedMessage)});
}

INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedBankTest, ::testing::ValuesIn(cutLengths()),
                         [](const auto& info) { return "length" + std::to_string(info.param); });

}  // namespace
}  // namespace gwit
