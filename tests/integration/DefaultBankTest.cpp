// The default bank each new instance loads from its installation folder: which programs a
// bank fills, which message the user sees, and what the first processed block tells the host.
// Both editions load every file alike: the same programs, values, names and messages.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/integration/support/AudioBlock.h"
#include "tests/integration/support/Platform.h"
#include "tests/integration/support/SampleBank.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

using testsupport::BankSpec;

struct BankCase {
  const char* name;
  std::function<BankSpec()> bank;
  int loaded;                                        // programs 0 .. loaded - 1 come from the bank
  std::optional<std::vector<LoadMessage>> messages;  // none: the outcome is left open
};

void checkLoadInto(PluginEdition edition, const std::vector<std::uint8_t>* bytes,
                   const BankSpec& bank, int loaded,
                   const std::optional<std::vector<LoadMessage>>& messages) {
  TestInstallation installation(edition);
  if (bytes) installation.writeBank(*bytes);
  host::Host host;
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  host::Plugin& plugin = *created.plugin;

  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty()) << "construction automated";
  EXPECT_EQ(plugin.program(), 0);
  // Loading writes Pattern, whose follow-up comes with the first block: the host is told
  // the current pattern of program 0. Without anything loaded nothing is pending.
  processSilence(plugin, 64);
  const std::vector<host::HostCall> automated = host.callsOf(vst::audioMasterAutomate);
  if (loaded > 0) {
    ASSERT_EQ(automated.size(), 1u);
    EXPECT_EQ(automated[0].index, 22 + samplePattern(0));
    EXPECT_EQ(automated[0].opt, 1.0f);
  } else {
    EXPECT_TRUE(automated.empty());
  }

  EXPECT_EQ(bankStateDifferences(plugin, bank, loaded), "");

  std::string invisible;
  if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
  if (messages) {
    EXPECT_EQ(created.messages, *messages);
  }
  for (const LoadMessage& m : created.messages) EXPECT_EQ(m.title, kLoadErrorTitle);
}

// Checks an instance of each edition created from `bytes`: programs loaded from `bank`, the
// messages shown, and the automation of the first block.
void checkLoad(const std::vector<std::uint8_t>* bytes, const BankSpec& bank, int loaded,
               const std::optional<std::vector<LoadMessage>>& messages) {
  for (PluginEdition edition : kEditions) {
    SCOPED_TRACE(editionName(edition));
    checkLoadInto(edition, bytes, bank, loaded, messages);
  }
}

void PrintTo(const BankCase& c, std::ostream* out) { *out << c.name; }

class DefaultBankTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(DefaultBankTest, LoadsTheProgramsTheFileHolds) {
  const BankSpec bank = GetParam().bank();
  const std::vector<std::uint8_t> bytes = testsupport::writeBank(bank);
  checkLoad(&bytes, bank, GetParam().loaded, GetParam().messages);
}

const std::vector<LoadMessage> kNone;
const std::vector<LoadMessage> kCorrupted{loadError(kCorruptedMessage)};

BankSpec with(int programs, const std::function<void(BankSpec&)>& change) {
  BankSpec bank = sampleBank(programs);
  change(bank);
  return bank;
}

const BankCase kCases[] = {
    {"WellFormed", [] { return sampleBank(30); }, 30, kNone},
    {"NoPrograms", [] { return with(30, [](BankSpec& b) { b.declaredPrograms = 0; }); }, 0, kNone},
    // The writer takes a negative count as "all records"; the word -5 is written as such.
    {"NegativeProgramCount",
     [] { return with(30, [](BankSpec& b) { b.declaredPrograms = 0xFFFFFFFBu; }); }, 0, kNone},
    {"FewerPrograms", [] { return sampleBank(5); }, 5, kNone},
    // More than 30 records: the surplus is the plug-in's to skip or reject, but the 30
    // programs come from the file either way.
    {"SurplusRecords", [] { return sampleBank(32); }, 30, std::nullopt},
    {"OpaqueChunkBank", [] { return with(30, [](BankSpec& b) { b.formatMagic = 0x46424368; }); }, 0,
     kCorrupted},
    {"ProgramFileMagic", [] { return with(30, [](BankSpec& b) { b.formatMagic = 0x4678436B; }); },
     0, kCorrupted},
    {"BadChunkMagic", [] { return with(30, [](BankSpec& b) { b.chunkMagic = 0x43636E4C; }); }, 0,
     kCorrupted},
    {"Version2", [] { return with(30, [](BankSpec& b) { b.formatVersion = 2; }); }, 0, kCorrupted},
    {"VersionMax", [] { return with(30, [](BankSpec& b) { b.formatVersion = 0x7fffffff; }); }, 0,
     kCorrupted},
    {"Version0", [] { return with(30, [](BankSpec& b) { b.formatVersion = 0; }); }, 30, kNone},
    {"VersionNegative", [] { return with(30, [](BankSpec& b) { b.formatVersion = -1; }); }, 30,
     kNone},
    {"ForeignUniqueId", [] { return with(30, [](BankSpec& b) { b.uniqueId = 0x41626364; }); }, 30,
     kNone},
    {"ThirdRecordIsABank",
     [] { return with(30, [](BankSpec& b) { b.programs[2].formatMagic = 0x4678426B; }); }, 2,
     kCorrupted},
    {"ThirdRecordBadChunkMagic",
     [] { return with(30, [](BankSpec& b) { b.programs[2].chunkMagic = 0; }); }, 2, kCorrupted},
    // 600 values: 559 applied, the next record 56 + 4 x 600 = 2456 bytes on.
    {"RecordWith600Values",
     [] {
       return with(3, [](BankSpec& b) {
         for (int j = 559; j < 600; ++j) b.programs[0].values.push_back(0.875f);
       });
     },
     3, kNone},
    // The last record claims 600 values but the file ends after 559: applied, then corrupted.
    {"LastRecordLongerThanTheFile",
     [] { return with(3, [](BankSpec& b) { b.programs[2].declaredCount = 600; }); }, 3, kCorrupted},
    // A record whose value count would put the next record 8 GiB on: the offset must not wrap.
    {"HugeValueCount",
     [] { return with(2, [](BankSpec& b) { b.programs[0].declaredCount = 0x7fffffff; }); }, 1,
     kCorrupted},
};

INSTANTIATE_TEST_SUITE_P(Banks, DefaultBankTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultBankFileTest, MissingFileLeavesTheDefaults) {
  checkLoad(nullptr, BankSpec{}, 0, std::vector<LoadMessage>{loadError(kCannotOpenMessage)});
}

TEST(DefaultBankFileTest, EmptyFileIsCorrupted) {
  const std::vector<std::uint8_t> empty;
  checkLoad(&empty, BankSpec{}, 0, kCorrupted);
}

// Where each edition finds its folder: the same registry value for both.
class DefaultBankFolderTest : public ::testing::TestWithParam<PluginEdition> {};

// A new instance of `installation`, whose folder the plug-in cannot find: it keeps its
// defaults and says both that the registry key and that the bank could not be opened.
void expectFolderNotFound(TestInstallation& installation) {
  host::Host host;
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  EXPECT_EQ(bankStateDifferences(*created.plugin, BankSpec{}, 0), "");
  std::string invisible;
  if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
  EXPECT_EQ(created.messages,
            (std::vector<LoadMessage>{loadError(kRegistryMessage), loadError(kCannotOpenMessage)}));
}

TEST_P(DefaultBankFolderTest, NoInstallationFolderGivesBothMessagesInOrder) {
  TestInstallation installation(GetParam());
  installation.writeBank(testsupport::writeBank(sampleBank(30)));
  if (!installation.forgetInstallationFolder())
    GTEST_SKIP() << "the plug-in always knows its folder on this platform (that of the .so)";
  expectFolderNotFound(installation);
}

// Each DLL reads its own view of the registry (on 64-bit Windows the 64-bit DLL the 64-bit
// view, the 32-bit DLL the 32-bit one): a folder set only in the other view is not found.
TEST_P(DefaultBankFolderTest, AFolderSetOnlyInTheOtherRegistryViewIsNotFound) {
  TestInstallation installation(GetParam());
  installation.writeBank(testsupport::writeBank(sampleBank(30)));
  if (!platform::pointOnlyTheOtherRegistryViewAt(installation.folder()))
    GTEST_SKIP() << "no other registry view here (Linux, or 32-bit Windows)";
  expectFolderNotFound(installation);
}

// The folder text is accepted up to 200 bytes with its terminating zero; a longer one counts
// as a failed registry read, and the bank in that folder is not loaded.
TEST_P(DefaultBankFolderTest, FolderTextOfAtMost200BytesIsAccepted) {
  const BankSpec bank = sampleBank(30);
  for (const std::size_t length : {std::size_t{199}, std::size_t{200}}) {
    SCOPED_TRACE("folder of " + std::to_string(length) + " characters");
    TestInstallation installation(GetParam());
    if (!installation.moveToFolderOfLength(length))
      GTEST_SKIP() << "the installation folder cannot be chosen on this platform";
    ASSERT_EQ(installation.folder().size(), length);
    installation.writeBank(testsupport::writeBank(bank));
    host::Host host;
    CreatedInstance created = installation.instantiate(host);
    ASSERT_NE(created.plugin, nullptr);
    const bool fits = length < 200;
    EXPECT_EQ(bankStateDifferences(*created.plugin, bank, fits ? 30 : 0), "");
    std::string invisible;
    if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
    EXPECT_EQ(created.messages, fits ? std::vector<LoadMessage>{}
                                     : (std::vector<LoadMessage>{loadError(kRegistryMessage),
                                                                 loadError(kCannotOpenMessage)}));
  }
}

// The registry's folder text is in the machine's code page: a folder named beyond ASCII in
// it is found and its bank loaded, as every folder the narrow registry read gives.
TEST_P(DefaultBankFolderTest, AFolderNamedBeyondAsciiInTheCodePageIsFound) {
  const std::string name = platform::codePageNameBeyondAscii();
  if (name.empty()) GTEST_SKIP() << "no folder name of the code page reaches the plug-in here";
  const BankSpec bank = sampleBank(30);
  TestInstallation installation(GetParam());
  ASSERT_TRUE(installation.moveToSubfolder(name));
  installation.writeBank(testsupport::writeBank(bank));
  host::Host host;
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  EXPECT_EQ(bankStateDifferences(*created.plugin, bank, 30), "");
  std::string invisible;
  if (!platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
  EXPECT_EQ(created.messages, std::vector<LoadMessage>{});
}

// Every instance reads the file afresh: a bank written after the first instance reaches
// the second.
TEST_P(DefaultBankFolderTest, EachInstanceLoadsTheBankAgain) {
  TestInstallation installation(GetParam());
  installation.writeBank(emptyBank());
  host::Host host;
  CreatedInstance first = installation.instantiate(host);
  ASSERT_NE(first.plugin, nullptr);
  const BankSpec bank = sampleBank(4);
  installation.writeBank(testsupport::writeBank(bank));
  CreatedInstance second = installation.instantiate(host);
  ASSERT_NE(second.plugin, nullptr);
  EXPECT_EQ(bankStateDifferences(*second.plugin, bank, 4), "");
  EXPECT_EQ(bankStateDifferences(*first.plugin, BankSpec{}, 0), "");
}

INSTANTIATE_TEST_SUITE_P(Editions, DefaultBankFolderTest, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(editionName(info.param)); });

}  // namespace
}  // namespace gwit
