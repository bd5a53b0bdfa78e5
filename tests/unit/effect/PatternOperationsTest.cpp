/*
 * Exercises the pattern edits of the effect: filling, inverting, copying, pasting and selecting.
 * Each test starts from an effect with a recording editor and then looks at the stored and live
 * steps, the host calls, the editor log or the edit-view flag. Selecting a pattern takes effect at
 * once, while a write to parameter 7 leaves the live pattern and the host waiting for the next
 * processed block.
 */
#include <utility>
#include <vector>

#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

using Updates = std::vector<std::pair<int, float>>;

class PatternOperations : public EffectTest {
 protected:
  void SetUp() override {
    // Must run before create(), because it installs the host that the constructor talks to.
    EffectTest::SetUp();
    create(true);
    host.calls.clear();
    editorLog.clear();
    effect->takeEditViewChange();  // raised by the construction
  }
  const gw::GateProgram& current() { return effect->program(effect->getProgram()); }
  // The edit-view flag was raised once since the last take (and is now taken).
  bool editViewRaisedOnce() {
    // The left call runs first and takes the flag; the right one shows that taking it cleared it.
    return effect->takeEditViewChange() && !effect->takeEditViewChange();
  }
};

TEST_F(PatternOperations, ClearingARowRaisesTheEditViewFlagAndTellsTheHostNothing) {
  effect->setParameter(25, 1.0f);
  editorLog.clear();
  effect->fillRow(1, 0.0f);
  const gw::GateProgram& p = current();
  for (int s = 0; s < 16; ++s) {
    EXPECT_EQ(p.storedPatterns[3].step(1, s), 0.0f);
    EXPECT_EQ(p.livePattern.step(1, s), 0.0f);
    // Row 0 keeps its default of 1, so the fill stayed inside row 1.
    EXPECT_EQ(p.livePattern.step(0, s), 1.0f);
  }
  EXPECT_TRUE(editViewRaisedOnce());
  EXPECT_TRUE(editorLog.empty()) << "the steps reach the editor through the flag alone";
  EXPECT_TRUE(host.automations().empty());
}

TEST_F(PatternOperations, ResettingThePatternIgnoresTheValue) {
  // Indices 40 and 70 are steps 8 and 38, one from the rows that default to 1 and one from the row
  // that defaults to 0.
  effect->setParameter(40, 0.3f);
  effect->setParameter(70, 0.6f);
  effect->fillRow(gw::kWholePattern, 0.7f);
  for (int k = 0; k < 48; ++k) EXPECT_EQ(current().livePattern.get(k), k < 32 ? 1.0f : 0.0f) << k;
}

TEST_F(PatternOperations, FillAndInvertRows) {
  effect->fillRow(0, 0.25f);
  // Inverting gives 1 - 0.25 = 0.75, and a second time 0.25 again; these values are exact in
  // binary, so plain equality holds.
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
  // The argument is the button's parameter index, so 21 and 32 are the neighbours of the valid
  // range 22 to 31.
  effect->selectPattern(21);
  effect->selectPattern(32);
  EXPECT_TRUE(editorLog.empty());
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(effect->takeEditViewChange());
}

TEST_F(PatternOperations, CopyInOneProgramPasteInAnother) {
  effect->setProgram(1);
  effect->setParameter(33, 0.125f);
  effect->copyPattern();
  // The clipboard belongs to the effect and not to a program, so it outlives this change.
  effect->setProgram(2);
  effect->pastePattern();
  EXPECT_EQ(effect->program(2).storedPatterns[0].get(1), 0.125f);
  EXPECT_EQ(effect->program(2).livePattern.get(1), 0.125f);
  EXPECT_EQ(effect->patternClipboard().get(1), 0.125f);
}

TEST_F(PatternOperations, PasteBeforeAnyCopyGivesTheFreshPattern) {
  effect->fillRow(0, 0.0f);
  // An untouched clipboard holds the default pattern, so the cleared row 0 comes back as 1.
  effect->pastePattern();
  for (int k = 0; k < 48; ++k) EXPECT_EQ(current().livePattern.get(k), k < 32 ? 1.0f : 0.0f);
}

TEST_F(PatternOperations, SelectingAPatternSwitchesButtonsTellsTheHostAndRefreshes) {
  effect->setParameter(80 + 3 * 48 + 5, 0.4f);  // stored pattern 3, row 0, step 5
  editorLog.clear();
  effect->selectPattern(25);

  // All ten buttons go off before the chosen one goes on, so 25 appears twice, first with 0 and
  // then with 1.
  Updates expected;
  for (int i = 22; i < 32; ++i) expected.push_back({i, 0.0f});
  expected.push_back({25, 1.0f});
  EXPECT_EQ(editorLog, expected);
  EXPECT_TRUE(editViewRaisedOnce());
  EXPECT_EQ(effect->getCurrentPattern(), 3);
  // Unlike the editor, the host hears only of the button that went on.
  EXPECT_EQ(host.automations(), (std::vector<Call>{{vst::audioMasterAutomate, 25, 1.0f}}));
  EXPECT_EQ(current().livePattern.step(0, 5), 0.4f);
}

TEST_F(PatternOperations, APatternWriteIsFollowedAtTheEndOfTheNextBlock) {
  effect->setParameter(80 + 4 * 48, 0.3f);  // stored pattern 4, row 0, step 0
  // 0.5 * 9 = 4.5 truncates to pattern 4. The index moves at once, but the live copy stays old
  // until a block has run.
  effect->setParameter(7, 0.5f);
  EXPECT_EQ(effect->getCurrentPattern(), 4);
  EXPECT_TRUE(effect->patternChanged());
  EXPECT_TRUE(host.automations().empty());
  EXPECT_EQ(current().livePattern.get(0), 1.0f);
  // With a frame count of 0 there is no sample to read or write, so the channel pointers may be
  // null.
  float* none[2] = {nullptr, nullptr};
  effect->processReplacing(none, none, 0);  // a block of no samples still does it
  EXPECT_FALSE(effect->patternChanged());
  EXPECT_EQ(host.automations(), (std::vector<Call>{{vst::audioMasterAutomate, 26, 1.0f}}));
  EXPECT_EQ(current().livePattern.get(0), 0.3f);
  EXPECT_TRUE(editViewRaisedOnce());
  host.calls.clear();
  // The first block used up the pending change, so a second one must not announce it again.
  effect->processReplacing(none, none, 0);
  EXPECT_TRUE(host.automations().empty());
}

}  // namespace
}  // namespace gwtest
