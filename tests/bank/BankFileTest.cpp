// The bank file the tool writes: where each value of a program lands among the plug-in's
// 559 parameters, the big-endian layout (checked against the tests' own bank writer), and
// the reader that turns a bank back into programs and refuses what the text cannot say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "tests/support/BankWriter.h"
#include "tools/bankgen/BankFile.h"

namespace {

using bankgen::FactoryProgram;

// A program whose every step value is distinct, so a value in the wrong place shows.
FactoryProgram distinctProgram(const std::string& name, int current) {
  FactoryProgram p;
  p.name = name;
  p.sound = {0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  p.currentPattern = current;
  // The values run from 1/512 to 480/512, all inside 0..1 and exact as floats, so they can be
  // compared with ==. Pattern 2, row 1, step 3 gets (96 + 16 + 3 + 1) / 512 = 116/512.
  for (int k = 0; k < bankgen::kPatterns; ++k)
    for (int r = 0; r < bankgen::kRows; ++r)
      for (int s = 0; s < bankgen::kSteps; ++s)
        p.patterns[k][r][s] = static_cast<float>(k * 48 + r * 16 + s + 1) / 512.0f;
  // This step would be value 80 + 48 * 9 + 47 = 559, one past the last index 558. Without a slot
  // of its own its value could not survive a round trip, so it is 0 unless the edit view carries
  // it.
  if (current != bankgen::kUnreachablePattern) p.patterns[9][2][15] = 0.0f;
  return p;
}

TEST(BankFile, RecordPutsEveryValueAtItsParameterIndex) {
  for (int current = 0; current < bankgen::kPatterns; ++current) {
    const FactoryProgram p = distinctProgram("Map", current);
    const std::vector<float> v = bankgen::recordValues(p);
    ASSERT_EQ(v.size(), 559u);
    // Index 7 is skipped because it holds the Pattern value, checked separately below.
    const int soundIndex[] = {0, 1, 2, 3, 4, 5, 6, 8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[soundIndex[i]], p.sound[i]) << soundIndex[i];
    // The loader keeps the Pattern value times 9, truncated.
    EXPECT_EQ(static_cast<int>(v[7] * 9.0f), current);
    for (int i = 9; i < 32; ++i) EXPECT_EQ(v[i], 0.0f) << i;
    // Values 32 to 79 repeat the current pattern row by row: k = 20 is row 1, step 4, at index 52.
    for (int k = 0; k < 48; ++k)
      EXPECT_EQ(v[32 + k], p.patterns[current][k / 16][k % 16]) << "edit view " << k;
    // Each pattern takes 48 values from 80 on. The bound on the index drops just one step, the
    // last of pattern 9.
    for (int pat = 0; pat < 10; ++pat)
      for (int k = 0; k < 48 && 80 + 48 * pat + k < 559; ++k)
        EXPECT_EQ(v[80 + 48 * pat + k], p.patterns[pat][k / 16][k % 16]) << pat << " " << k;
  }
}

TEST(BankFile, LayoutIsTheBigEndianBankThePluginReads) {
  const bankgen::FactoryBank bank = {distinctProgram("First", 0), distinctProgram("Second", 9)};
  std::vector<std::uint8_t> bytes = bankgen::encodeBank(bank);
  testsupport::BankSpec spec;
  // Both writers get their values from `recordValues`, so this test compares the byte encoding
  // only; the placement of the values is checked by the test above.
  for (const FactoryProgram& p : bank) {
    testsupport::ProgramSpec record;
    record.name = p.name;
    record.values = bankgen::recordValues(p);
    spec.programs.push_back(record);
  }
  std::vector<std::uint8_t> expected = testsupport::writeBank(spec);
  ASSERT_EQ(bytes.size(), 156u + 2 * (56 + 4 * 559));
  // Stops here on a size mismatch, since the fixed offsets below index into the bytes directly.
  ASSERT_EQ(bytes.size(), expected.size());
  // The byte-size words, which the plug-in does not read and the test writer leaves 0.
  const std::uint8_t bankSize[] = {0, 0, 0x12, 0x7C};    // 156 - 8 + 2 * 2292 = 4732
  const std::uint8_t recordSize[] = {0, 0, 0x08, 0xEC};  // 2292 - 8
  EXPECT_EQ(std::memcmp(&bytes[4], bankSize, 4), 0);
  EXPECT_EQ(std::memcmp(&bytes[156 + 4], recordSize, 4), 0);
  for (std::size_t at : {std::size_t{4}, std::size_t{156 + 4}, std::size_t{156 + 2292 + 4}})
    std::memset(&bytes[at], 0, 4);
  // With the size words of the bank and both records cleared, all remaining bytes must match.
  EXPECT_EQ(bytes, expected);
}

TEST(BankFile, ReadsItsOwnBankBackToTheSameValues) {
  bankgen::FactoryBank bank;
  // `i % 10` makes each pattern the current one in three programs, including pattern 9, whose last
  // step is then nonzero and has to come back from the edit view.
  for (int i = 0; i < 30; ++i)
    bank.push_back(distinctProgram("Program " + std::to_string(i), i % 10));
  bankgen::FactoryBank again;
  std::string error;
  ASSERT_TRUE(bankgen::decodeBank(bankgen::encodeBank(bank), again, error)) << error;
  ASSERT_EQ(again.size(), bank.size());
  for (std::size_t i = 0; i < bank.size(); ++i) {
    EXPECT_EQ(again[i].name, bank[i].name);
    EXPECT_EQ(again[i].currentPattern, bank[i].currentPattern);
    EXPECT_EQ(again[i].sound, bank[i].sound);
    EXPECT_EQ(again[i].patterns, bank[i].patterns) << i;
  }
}

// Offsets of the first record: its values start at 156 + 56.
constexpr std::size_t kValues = 156 + 56;

// Writes the highest byte first: 558 is 0x022E and becomes 0, 0, 2, 0x2E.
void putWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
}

// Copies the float's bits unchanged, so a NaN can be planted as well. Value 400 of the first
// record lands at 212 + 1600 = 1812.
void putValue(std::vector<std::uint8_t>& b, int index, float v) {
  std::uint32_t w;
  std::memcpy(&w, &v, 4);
  putWord(b, kValues + 4 * static_cast<std::size_t>(index), w);
}

// `damage` alters a valid encoded bank in place; `mentions` is a piece of text the reader's error
// must contain, which shows that the bank was refused for the intended reason.
struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `DamageCase`; failures then print the case's name.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class BankFileRefuses : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BankFileRefuses, WithOneLineReason) {
  // A new one-program bank for each case, with pattern 2 current; the Pattern and edit view cases
  // depend on that choice.
  std::vector<std::uint8_t> bytes = bankgen::encodeBank({distinctProgram("Damaged", 2)});
  GetParam().damage(bytes);
  bankgen::FactoryBank bank;
  std::string error;
  EXPECT_FALSE(bankgen::decodeBank(bytes, bank, error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Each case breaks one thing. A Pattern value of 0.25 gives 2.25, which truncates to the current
// pattern 2 but must still be refused. Value 40 is step 8 of the edit view; pattern 2 keeps
// 105/512 for that step at index 184, so a 0 there makes the two disagree. The long name fills all
// 28 bytes up to the first value and leaves no terminating zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankFileRefuses,
    ::testing::Values(
        DamageCase{"Empty", [](auto& b) { b.clear(); }, "shorter than a bank header"},
        DamageCase{"Truncated", [](auto& b) { b.resize(b.size() - 1); }, "bytes, not"},
        DamageCase{"Lengthened", [](auto& b) { b.push_back(0); }, "bytes, not"},
        DamageCase{"ChunkBank", [](auto& b) { putWord(b, 8, 0x46424368); }, "FxBk"},
        DamageCase{"Version2", [](auto& b) { putWord(b, 12, 2); }, "version 1"},
        DamageCase{"OtherEffect", [](auto& b) { putWord(b, 16, 0x41424344); }, "BLgw"},
        DamageCase{"NoPrograms", [](auto& b) { putWord(b, 24, 0); }, "0 programs"},
        DamageCase{"RecordMagic", [](auto& b) { putWord(b, 156 + 8, 0x4678426B); }, "program 1"},
        DamageCase{"ValueCount", [](auto& b) { putWord(b, 156 + 24, 558); }, "559"},
        DamageCase{"NotANumber", [](auto& b) { putValue(b, 3, std::nanf("")); },
                   "value 3 is outside"},
        DamageCase{"AboveOne", [](auto& b) { putValue(b, 400, 1.5f); }, "value 400 is outside"},
        DamageCase{"PatternBetweenNumbers", [](auto& b) { putValue(b, 7, 0.25f); }, "Pattern"},
        DamageCase{"PatternButtonOn", [](auto& b) { putValue(b, 25, 1.0f); }, "value 25"},
        DamageCase{"EditViewDisagrees", [](auto& b) { putValue(b, 40, 0.0f); }, "edit view"},
        DamageCase{"NameTooLong", [](auto& b) { std::memset(&b[156 + 28], 'n', 28); },
                   "more than 23"}));

}  // namespace
