// The factory bank as shipped: built from its committed source, put beside the plug-in,
// and loaded by the real plug-in through its default-bank loader.
#include <gtest/gtest.h>

#include <set>

#include "tests/bank/support/FactoryFiles.h"
#include "tests/integration/support/Platform.h"
#include "tests/integration/support/ProgramModel.h"
#include "tests/integration/support/TestInstallation.h"
#include "tools/bankgen/BankFile.h"

namespace {

// The source is read afresh for each test. If that throws, the assertion fails in SetUp and
// GoogleTest does not run the test body on an empty bank.
class FactoryBank : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(programs = bank::factoryPrograms()); }
  bankgen::FactoryBank programs;
};

TEST_F(FactoryBank, SourceHoldsThirtyDistinctlyNamedPrograms) {
  ASSERT_EQ(programs.size(), 30u);
  std::set<std::string> names;
  for (const auto& p : programs) {
    EXPECT_TRUE(bankgen::nameProblem(p.name).empty()) << p.name;
    // insert reports false in second when the name is already in the set, so the failure names the
    // repeated one.
    EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
    EXPECT_NE(p.name, "Init") << "would be shown as a numbered empty slot";
  }
}

// The three rows of a pattern are joined into one vector of steps, and equal vectors collapse in
// the set. A program fails when a single vector is left; two differing patterns are enough to
// pass.
TEST_F(FactoryBank, EveryProgramVariesItsTenPatterns) {
  for (const auto& p : programs) {
    std::set<std::vector<float>> distinct;
    for (const auto& pattern : p.patterns) {
      std::vector<float> steps;
      for (const auto& row : pattern) steps.insert(steps.end(), row.begin(), row.end());
      distinct.insert(steps);
    }
    EXPECT_GT(distinct.size(), 1u) << p.name << ": all ten patterns alike";
  }
}

// Both files are compared byte for byte with a fresh encoding, so a change to the source or the
// encoder shows here until the bank is rebuilt.
TEST_F(FactoryBank, CommittedAndInstalledBanksAreWhatTheSourceBuilds) {
  const std::vector<std::uint8_t> built = bankgen::encodeBank(programs);
  EXPECT_EQ(bank::readBytes(bank::committedBankPath()), built)
      << "the committed bank is out of date: rebuild it with the target update-factory-bank";
  EXPECT_EQ(bank::readBytes(bank::installedBankPath()), built);
}

// The opposite direction: decoding must give back the exact floats, since the comparisons have no
// tolerance.
TEST_F(FactoryBank, ToolReadsItsBankBackToTheSource) {
  bankgen::FactoryBank again;
  std::string error;
  ASSERT_TRUE(bankgen::decodeBank(bank::readBytes(bank::committedBankPath()), again, error))
      << error;
  ASSERT_EQ(again.size(), programs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    EXPECT_EQ(again[i].name, programs[i].name);
    EXPECT_EQ(again[i].sound, programs[i].sound) << programs[i].name;
    EXPECT_EQ(again[i].currentPattern, programs[i].currentPattern) << programs[i].name;
    EXPECT_EQ(again[i].patterns, programs[i].patterns) << programs[i].name;
  }
}

// The plug-in's own loader, as every new instance runs it: no message, every program holds
// the source's values and shows its name.
TEST_F(FactoryBank, LoadsInThePluginWithoutMessage) {
  gwit::TestInstallation installation;
  // The bank has to be in place before instantiate, because a new instance loads it while it is
  // being created.
  installation.writeBank(bank::readBytes(bank::installedBankPath()));
  host::Host host;
  gwit::CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);
  std::string invisible;
  // Where messages cannot be observed, an empty list proves nothing, so the check is left out and
  // the reason is kept for the skip at the end.
  if (gwit::platform::loadMessagesVisible(invisible)) {
    EXPECT_TRUE(created.messages.empty()) << created.messages.front();
  }

  ASSERT_EQ(programs.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    const bankgen::FactoryProgram& p = programs[static_cast<std::size_t>(i)];
    EXPECT_EQ(gwit::programName(*created.plugin, i), p.name);
    // The expected parameters come from the encoded record together with the current pattern,
    // because the parameters include a view of that pattern besides the stored values.
    const std::vector<float> record = bankgen::recordValues(p);
    std::vector<float> expected(gwit::kNumParameters);
    for (int j = 0; j < gwit::kNumParameters; ++j)
      expected[j] = gwit::loadedParameter(record, p.currentPattern, j);
    // Read before the button below is pressed: the press makes pattern 10 current, while the
    // expected values assume the source's own current pattern.
    const std::vector<float> held = gwit::readProgram(*created.plugin, i);
    EXPECT_EQ(gwit::differences(held, expected), "") << p.name;
    for (int j = 0; j < gwit::kNumParameters; ++j) {
      EXPECT_GE(held[j], 0.0f) << p.name << " [" << j << "]";
      EXPECT_LE(held[j], 1.0f) << p.name << " [" << j << "]";
    }
    // The one step without an index of its own, read through the edit view with pattern 10
    // made current by its button.
    created.plugin->setParameter(31, 1.0f);
    EXPECT_EQ(created.plugin->getParameter(79), p.patterns[9][2][15]) << p.name;
  }
  // Skipping leaves the test at once, so it comes last, after the values and names have been
  // checked.
  if (!gwit::platform::loadMessagesVisible(invisible)) GTEST_SKIP() << invisible;
}

}  // namespace
