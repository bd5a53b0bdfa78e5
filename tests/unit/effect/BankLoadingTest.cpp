/*
 * Checks how a preset bank is read, first by the reader alone and then by the effect that loads it
 * when it is created. The reader tests build a bank in memory, damage it where needed and let a
 * visitor collect each record handed over. The effect tests write the bank to a file before
 * creating the effect, then look at its messages and programs. One rule runs through both halves:
 * records are handed over as they are read, so a corrupted bank still leaves the programs that
 * came before the damage.
 */
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/BankReader.h"
#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

using testsupport::BankSpec;
using testsupport::wellFormedBank;
using testsupport::writeBank;

// The loader's messages are compared word for word, line breaks included.
const std::string kRegistry =
    "Gatewright Demo registry key could not be opened.\nPlease backup and reinstall Gatewright "
    "Demo.";
const std::string kNotOpened =
    "Gatewright preset file BLM-Gatewright-default.fxb could not be opened.\nPlease backup and "
    "reinstall Gatewright.";
const std::string kCorrupted = "Preset file BLM-Gatewright-default.fxb is corrupted.";

// Records what the reader hands over.
struct Collect : gw::BankVisitor {
  // Copies what the tests need out of the record. A record may hold no values at all, and then -1
  // stands in for the first one, so that values is not read.
  void program(const gw::BankProgramRecord& r) override {
    names.push_back(r.name);
    counts.push_back(r.valueCount);
    firstValues.push_back(r.valueCount > 0 ? r.values[0] : -1.0f);
  }
  std::vector<std::string> names;
  std::vector<int> counts;
  std::vector<float> firstValues;
};

// Reads with this machine's byte order and a limit of 30 programs, the most that any of these
// tests can collect.
gw::BankStatus read(const std::vector<std::uint8_t>& bytes, Collect& out) {
  return gw::readBank(bytes.data(), bytes.size(), gw::machineNeedsByteSwap(), 30, out);
}

// Overwrites only the value count, 24 bytes into the record and highest byte first, so the count
// no longer agrees with the values that follow it.
void setCount(std::vector<std::uint8_t>& bytes, std::size_t recordStart, std::uint32_t n) {
  for (int i = 0; i < 4; ++i)
    bytes[recordStart + 24 + i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
}

// The file stores its numbers highest byte first. A machine that keeps the 1 in its first byte is
// little-endian and has to swap.
TEST(BankReader, DetectsByteOrderFromTheChunkMagic) {
  const std::uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  EXPECT_EQ(gw::machineNeedsByteSwap(), first == 1);
}

TEST(BankReader, HeaderChecks) {
  // Versions up to 1 load, even negative ones, since the version is compared as a signed number.
  // The bad chunk magic is the good one with its bytes reversed, which a reader with the wrong
  // byte order would accept.
  const struct {
    const char* what;
    std::int32_t chunk, format, version;
    gw::BankStatus status;
  } cases[] = {
      {"well formed", 0x43636E4B, 0x4678426B, 1, gw::BankStatus::loaded},
      {"version 0", 0x43636E4B, 0x4678426B, 0, gw::BankStatus::loaded},
      {"negative version", 0x43636E4B, 0x4678426B, -7, gw::BankStatus::loaded},
      {"version 2", 0x43636E4B, 0x4678426B, 2, gw::BankStatus::corrupted},
      {"opaque chunk bank", 0x43636E4B, 0x46424368, 1, gw::BankStatus::corrupted},
      {"program file", 0x43636E4B, 0x4678436B, 1, gw::BankStatus::corrupted},
      {"bad chunk magic", 0x4B6E6343, 0x4678426B, 1, gw::BankStatus::corrupted},
  };
  for (const auto& c : cases) {
    BankSpec bank = wellFormedBank(2);
    bank.chunkMagic = c.chunk;
    bank.formatMagic = c.format;
    bank.formatVersion = c.version;
    Collect got;
    EXPECT_EQ(read(writeBank(bank), got), c.status) << c.what;
    // A bad header is found before any record is handed over, so the count is either both programs
    // or none.
    EXPECT_EQ(got.names.size(), c.status == gw::BankStatus::loaded ? 2u : 0u) << c.what;
  }
}

TEST(BankReader, ProgramCountsZeroNegativeAndSurplus) {
  const struct {
    int records;
    std::int64_t declared;
    // The declared count decides, not the records present: three records declared as 0 give none.
    // 0xffffffff is read as -1 and also gives none, and 32 stop at the limit of 30. None of these
    // counts as corruption.
    std::size_t handed;
  } cases[] = {{0, 0, 0}, {3, 0, 0}, {3, -1 & 0xffffffff, 0}, {5, 5, 5}, {32, 32, 30}};
  for (const auto& c : cases) {
    BankSpec bank = wellFormedBank(c.records);
    bank.declaredPrograms = c.declared;
    Collect got;
    EXPECT_EQ(read(writeBank(bank), got), gw::BankStatus::loaded) << c.records;
    EXPECT_EQ(got.names.size(), c.handed) << c.records << " declared " << c.declared;
  }
}

TEST(BankReader, ABadThirdRecordLeavesTheFirstTwo) {
  BankSpec bank = wellFormedBank(5);
  // Gives the third program record the format magic of a whole bank. The reader notices only on
  // reaching that record, after two have been handed over.
  bank.programs[2].formatMagic = 0x4678426B;
  Collect got;
  EXPECT_EQ(read(writeBank(bank), got), gw::BankStatus::corrupted);
  EXPECT_EQ(got.names, (std::vector<std::string>{"Bank program 1", "Bank program 2"}));
}

TEST(BankReader, ValueCountsDecideWhereTheNextRecordStarts) {
  // A record of 600 values: 559 are handed over and the next record starts 2456 bytes later.
  BankSpec bank = wellFormedBank(2);
  // The record takes 56 header bytes plus 600 x 4, which makes the 2456. Finding the second name
  // intact shows that the 41 surplus values were skipped and not read as a header.
  bank.programs[0].values.resize(600, 0.5f);
  Collect got;
  EXPECT_EQ(read(writeBank(bank), got), gw::BankStatus::loaded);
  EXPECT_EQ(got.counts, (std::vector<int>{559, 559}));
  EXPECT_EQ(got.names[1], "Bank program 2");

  // Fewer than 559 values: only the values the record holds are handed over.
  bank = wellFormedBank(2);
  // With nine values the next record starts 56 + 36 = 92 bytes on; a reader assuming 559 values
  // would run past it.
  bank.programs[0].values.resize(9);
  got = Collect{};
  EXPECT_EQ(read(writeBank(bank), got), gw::BankStatus::loaded);
  EXPECT_EQ(got.counts, (std::vector<int>{9, 559}));
  EXPECT_EQ(got.names[1], "Bank program 2");
}

TEST(BankReader, HugeOrNegativeCountsNeverReadOutsideTheFile) {
  // Four bytes per value make these counts overflow 32 bits. 0x40000000 x 4 wraps to 0, which
  // would place the next record inside this one, and counts from 0x80000000 up are negative when
  // signed.
  for (std::uint32_t n : {0x7fffffffu, 0x80000000u, 0xffffffffu, 0x3fffffffu, 0x40000000u}) {
    std::vector<std::uint8_t> bytes = writeBank(wellFormedBank(2));
    setCount(bytes, gw::kBankHeaderSize, n);
    Collect got;
    EXPECT_EQ(read(bytes, got), gw::BankStatus::corrupted) << n;
    // A count that is not negative is applied, then its next record lies past the end.
    EXPECT_EQ(got.names.size(), n < 0x80000000u ? 1u : 0u) << n;
  }
}

// Cuts the bank at every length short of the whole. No cut may pass as loaded, not even one that
// falls exactly between two records, because the header still declares three.
TEST(BankReader, EveryTruncationIsCorruptedAndKeepsTheCompleteRecords) {
  const std::vector<std::uint8_t> whole = writeBank(wellFormedBank(3));
  // Each record takes 56 + 4 x 559 = 2292 bytes. A cut 2292 bytes after the bank header therefore
  // yields one program, and a cut one byte earlier yields none.
  const std::size_t record = gw::kProgramHeaderSize + 4 * 559;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + size);
    Collect got;
    ASSERT_EQ(read(cut, got), gw::BankStatus::corrupted) << size;
    // A record is applied when it holds all its values, then found cut where the next
    // record should start.
    const std::size_t complete =
        size < gw::kBankHeaderSize ? 0 : (size - gw::kBankHeaderSize) / record;
    ASSERT_EQ(got.names.size(), complete) << size;
  }
}

// A name that fills all 28 bytes has no terminating zero, so the reader must stop at the field's
// end and not run on into the value count or the values.
TEST(BankReader, ValuesAreSwappedIntoMachineOrderAndNamesKeptAsText) {
  BankSpec bank = wellFormedBank(1);
  bank.programs[0].name = "Exactly twenty-eight chars!!";  // fills the field, no zero
  bank.programs[0].values[0] = 0.375f;
  Collect got;
  EXPECT_EQ(read(writeBank(bank), got), gw::BankStatus::loaded);
  EXPECT_EQ(got.firstValues[0], 0.375f);
  EXPECT_EQ(got.names[0], "Exactly twenty-eight chars!!");
}

// --- the loader inside the effect ----------------------------------------------------------

TEST_F(EffectTest, AWellFormedBankLoadsEveryProgramWithoutAMessage) {
  BankSpec bank = wellFormedBank(30);
  bank.programs[5].name = "Init";
  bank.uniqueId = 0x12345678;  // another effect's bank loads all the same
  // The file has to exist before create(), because the effect loads its bank while it is being
  // created.
  writeBankFile(writeBank(bank));
  create();
  EXPECT_TRUE(environment.messages.empty());
  EXPECT_EQ(environment.requestedFolder, "folder");
  EXPECT_EQ(effect->getProgram(), 0);
  // Program 5 is left out because its reported name differs from the one in the file; it is
  // checked on its own below.
  for (int p : {0, 1, 17, 29}) {
    effect->setProgram(p);
    char name[24];
    effect->getProgramName(name);
    EXPECT_EQ(std::string(name), bank.programs[p].name);
    EXPECT_EQ(param(0), bank.programs[p].values[0]);
    EXPECT_EQ(param(8), bank.programs[p].values[8]);
    EXPECT_EQ(effect->getCurrentPattern(), p % 10);
    // The current stored pattern ends with its own direct values.
    const int cp = p % 10;
    // Parameter 40 is step 8 of the current pattern. For program 17 the pattern is 7, so the
    // expected value is number 80 + 336 + 8 = 424 in the file.
    EXPECT_EQ(param(40), bank.programs[p].values[80 + cp * 48 + 8]);
    // Parameter 300 is step 28 of stored pattern 4, which is not current in any of the four
    // programs, so this covers a pattern that is only stored.
    EXPECT_EQ(param(300), bank.programs[p].values[300]);
  }
  effect->setProgram(5);
  char name[24];
  effect->getProgramName(name);
  // A program named just "Init" is reported with its number counted from 1, so index 5 becomes
  // "Init 6".
  EXPECT_STREQ(name, "Init 6");
  // The last Pattern write is still pending: the first block selects program 0's pattern.
  EXPECT_TRUE(effect->patternChanged());
}

// A missing folder is reported, but the file is still tried with an empty folder name, so the two
// messages can come together and in this order. A bank with fewer than 30 programs is no error.
TEST_F(EffectTest, LoaderMessagesAndWhatStaysLoaded) {
  struct Case {
    const char* what;
    bool folderFound;
    bool fileExists;
    int records;
    int badRecord;  // -1 for none
    std::vector<std::string> messages;
    int loaded;
  };
  const std::vector<Case> cases = {
      {"no folder, no file", false, false, 0, -1, {kRegistry, kNotOpened}, 0},
      {"no folder, file found", false, true, 30, -1, {kRegistry}, 30},
      {"no file", true, false, 0, -1, {kNotOpened}, 0},
      {"fewer programs", true, true, 4, -1, {}, 4},
      {"bad fifth record", true, true, 30, 4, {kCorrupted}, 4},
  };
  for (const Case& c : cases) {
    // The fixture is shared by all the cases, so its messages and settings start afresh each time.
    environment = FakeLoadEnvironment{};
    environment.folderFound = c.folderFound;
    BankSpec bank = wellFormedBank(c.records);
    if (c.badRecord >= 0) bank.programs[c.badRecord].chunkMagic = 0;
    if (c.fileExists) writeBankFile(writeBank(bank));
    create();
    EXPECT_EQ(environment.messages, c.messages) << c.what;
    if (!c.folderFound) {
      EXPECT_EQ(environment.requestedFolder, "") << c.what;
    }
    for (int p = 0; p < 30; ++p) {
      effect->setProgram(p);
      // Programs that were not loaded have 0 here. Testing the index first also keeps the lookup
      // inside banks with fewer than 30 programs.
      const float expected = p < c.loaded ? bank.programs[p].values[1] : 0.0f;
      EXPECT_EQ(param(1), expected) << c.what << " program " << p;
    }
    // Removes the file so that no case leaves one behind for the next.
    if (!bankFile.empty()) std::remove(bankFile.c_str());
  }
}

// A file of no bytes can still be opened, so the message is the one for corruption and not the one
// for a missing file.
TEST_F(EffectTest, AnEmptyFileIsCorrupted) {
  writeBankFile({});
  create();
  EXPECT_EQ(environment.messages, std::vector<std::string>{kCorrupted});
}

}  // namespace
}  // namespace gwtest
