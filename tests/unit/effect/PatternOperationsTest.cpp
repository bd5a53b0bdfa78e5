#include <utility>
#include <vector>

#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

using Updates = std::vector<std::pair<int, float>>;

class PatternOperations : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    create(true);
    host.calls.clear();
    editorLog.clear();
  }
  const gw::GateProgram& current() { return effect->program(effect->getProgram()); }
  // The updates refreshEditView sends for the current stored pattern.
  Updates refreshOf(const gw::StepPattern& p, int pattern) {
    Updates u;
    for (int s = 0; s < 16; ++s)
      for (int r = 0; r < 3; ++r) u.push_back({32 + r * 16 + s, p.step(r, s)});
    u.push_back({22 + pattern, 1.0f});
    return u;
  }
};

TEST_F(PatternOperations, ClearingARowRefreshesTheWholeEditViewAndTellsTheHostNothing) {
  effect->setParameter(25, 1.0f);
  editorLog.clear();
  effect->fillRow(1, 0.0f);
  const gw::GateProgram& p = current();
  for (int s = 0; s < 16; ++s) {
    EXPECT_EQ(p.storedPatterns[3].step(1, s), 0.0f);
    EXPECT_EQ(p.livePattern.step(1, s), 0.0f);
    EXPECT_EQ(p.livePattern.step(0, s), 1.0f);
  }
  EXPECT_EQ(editorLog, refreshOf(p.storedPatterns[3], 3));
  EXPECT_TRUE(host.automations().empty());
}

TEST_F(PatternOperations, ResettingThePatternIgnoresTheValue) {
  effect->setParameter(40, 0.3f);
  effect->setParameter(70, 0.6f);
  effect->fillRow(gw::kWholePattern, 0.7f);
  for (int k = 0; k < 48; ++k)
    EXPECT_EQ(current().livePattern.get(k), k < 32 ? 1.0f : 0.0f) << k;
}

TEST_F(PatternOperations, FillAndInvertRows) {
  effect->fillRow(0, 0.25f);
  effect->invertRow(0);
  for (int s = 0; s < 16; ++s) EXPECT_EQ(current().livePattern.step(0, s), 0.75f);
  effect->invertRow(0);
  for (int s = 0; s < 16; ++s) EXPECT_EQ(current().livePattern.step(0, s), 0.25f);
  effect->fillRow(2, 1.0f);
  for (int s = 0; s < 16; ++s) EXPECT_EQ(current().storedPatterns[0].step(2, s), 1.0f);
}

TEST_F(PatternOperations, RowsOutsideTheContractChangeNothing) {
  effect->fillRow(3, 0.0f);
  effect->invertRow(7);
  effect->selectPattern(21);
  effect->selectPattern(32);
  EXPECT_TRUE(editorLog.empty());
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(PatternOperations, CopyInOneProgramPasteInAnother) {
  effect->setProgram(1);
  effect->setParameter(33, 0.125f);
  effect->copyPattern();
  effect->setProgram(2);
  effect->pastePattern();
  EXPECT_EQ(effect->program(2).storedPatterns[0].get(1), 0.125f);
  EXPECT_EQ(effect->program(2).livePattern.get(1), 0.125f);
  EXPECT_EQ(effect->patternClipboard().get(1), 0.125f);
}

TEST_F(PatternOperations, PasteBeforeAnyCopyGivesTheFreshPattern) {
  effect->fillRow(0, 0.0f);
  effect->pastePattern();
  for (int k = 0; k < 48; ++k) EXPECT_EQ(current().livePattern.get(k), k < 32 ? 1.0f : 0.0f);
}

TEST_F(PatternOperations, SelectingAPatternSwitchesButtonsTellsTheHostAndRefreshes) {
  effect->setParameter(80 + 3 * 48 + 5, 0.4f);  // stored pattern 3, row 0, step 5
  editorLog.clear();
  effect->selectPattern(25);

  Updates expected;
  for (int i = 22; i < 32; ++i) expected.push_back({i, 0.0f});
  expected.push_back({25, 1.0f});
  const Updates refresh = refreshOf(current().storedPatterns[3], 3);
  expected.insert(expected.end(), refresh.begin(), refresh.end());
  EXPECT_EQ(editorLog, expected);
  EXPECT_EQ(effect->getCurrentPattern(), 3);
  EXPECT_EQ(host.automations(), (std::vector<Call>{{vst::audioMasterAutomate, 25, 1.0f}}));
  EXPECT_EQ(current().livePattern.step(0, 5), 0.4f);
}

TEST_F(PatternOperations, APatternWriteIsFollowedAtTheEndOfTheNextBlock) {
  effect->setParameter(7, 0.5f);
  EXPECT_EQ(effect->getCurrentPattern(), 4);
  EXPECT_TRUE(effect->patternChanged());
  EXPECT_TRUE(host.automations().empty());
  float* none[2] = {nullptr, nullptr};
  effect->processReplacing(none, none, 0);  // a block of no samples still does it
  EXPECT_FALSE(effect->patternChanged());
  EXPECT_EQ(host.automations(), (std::vector<Call>{{vst::audioMasterAutomate, 26, 1.0f}}));
  host.calls.clear();
  effect->processReplacing(none, none, 0);
  EXPECT_TRUE(host.automations().empty());
}

}  // namespace
}  // namespace gwtest
