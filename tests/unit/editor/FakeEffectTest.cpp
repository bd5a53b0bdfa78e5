// The editor driven through a small fake of its view of the effect (EditedEffect): this
// program links the editor without the effect, so the seam alone carries the editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "controls/KitBitmap.h"
#include "editor/GateEditor.h"
#include "model/EditedEffect.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Keeps the values the editor shows and notes every call; like the effect, it hands an
// automated change back to the editor and raises the edit-view flag when the pattern changes.
class FakeEffect : public gw::EditedEffect {
 public:
  FakeEffect() {
    // The 48 steps rise evenly from 0 at parameter 32 to 1 at parameter 79. All of them differ, so
    // a slider that shows another step's value is noticed.
    for (int k = 0; k < 48; ++k) values[32 + k] = static_cast<float>(k) / 47.0f;
  }

  float getParameter(std::int32_t index) override {
    return index >= 0 && index < 80 ? values[index] : 0.0f;
  }
  // The call is noted and the value stored before the editor hears of it, so an editor that reads
  // the parameter back during setParameter gets the new value.
  void automateParameter(std::int32_t index, float value) override {
    note("automate " + std::to_string(index) + " " + decimals(value, 3));
    if (index >= 0 && index < 80) values[index] = value;
    if (editor) editor->setParameter(index, value);
  }
  void beginEdit(std::int32_t index) override { note("beginEdit " + std::to_string(index)); }
  void endEdit(std::int32_t index) override { note("endEdit " + std::to_string(index)); }
  void hostIdle() override {}
  // Parameters 22 to 31 stand for patterns 0 to 9, so selectPattern(28) makes pattern 6 current.
  // All ten buttons are turned off before the chosen one is lit, which leaves exactly one on. The
  // editor pointer is used unchecked here and must be set before the editor is opened, since
  // opening selects a pattern.
  void selectPattern(int parameterIndex) override {
    note("selectPattern " + std::to_string(parameterIndex));
    pattern = parameterIndex - 22;
    for (int index = 22; index < 32; ++index) editor->setParameter(index, 0.0f);
    editor->setParameter(parameterIndex, 1.0f);
    editViewChanged = true;
  }
  std::int32_t getCurrentPattern() const override { return pattern; }
  void fillRow(std::uint8_t row, float value) override {
    note("fillRow " + std::to_string(row) + " " + decimals(value, 1));
  }
  void copyPattern() override { note("copyPattern"); }
  void pastePattern() override { note("pastePattern"); }
  void invertRow(std::uint8_t row) override { note("invertRow " + std::to_string(row)); }
  void refreshEditView() override {
    note("refreshEditView");
    editViewChanged = true;
  }
  // Reading the flag also clears it, so one change is reported once, however many idles follow.
  bool takeEditViewChange() override {
    const bool changed = editViewChanged;
    editViewChanged = false;
    return changed;
  }
  std::int32_t getCurrentStep() const override { return playing; }
  std::int32_t shownStep() const override { return shown; }
  void setShownStep(std::int32_t step) override {
    note("setShownStep " + std::to_string(step));
    shown = step;
  }
  bool editorUpToDate() const override { return upToDate; }
  // Only a change of the flag is noted; setting the value it already has leaves no entry in the
  // expected call lists.
  void setEditorUpToDate(bool value) override {
    if (value != upToDate) note(value ? "setEditorUpToDate 1" : "setEditorUpToDate 0");
    upToDate = value;
  }

  // The calls noted since the last take.
  std::vector<std::string> take() {
    // The swap leaves the list empty, so each take gives only the calls made after the one before.
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  gw::GateEditor* editor = nullptr;
  float values[80] = {};
  int pattern = 3;
  std::int32_t playing = 0;
  std::int32_t shown = 1;
  bool upToDate = false;
  bool editViewChanged = false;

 private:
  void note(std::string text) { calls.push_back(std::move(text)); }
  // A fixed number of decimals lets a test write the expected call as plain text: 0.0 for a row
  // fill, 0.756 for an automated value.
  static std::string decimals(float value, int count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", count, static_cast<double>(value));
    return text;
  }
  std::vector<std::string> calls;
};

class FakeEffectTest : public ::testing::Test {
 protected:
  // The editor takes the effect in its constructor, so the effect is declared first; the pointer
  // back can only be set once both exist.
  FakeEffectTest() : editor(effect) { effect.editor = &editor; }
  // Members are destroyed in reverse order, the host before the editor. Closing here takes the
  // editor off its parent window while the host still exists.
  ~FakeEffectTest() override { editor.close(); }

  void open() {
    editor.open(host.parentHandle());
    host.window()->expose();
  }
  // Opened and idled until nothing changes (repainted, the playing step marked).
  void openSettled() {
    // The first idle after opening does the repaint and the second marks the playing step. The
    // calls of both are dropped, so a test sees only what it causes itself.
    open();
    editor.idle();
    editor.idle();
    effect.take();
  }
  void clickOn(const kit::KitControl* control) {
    // Presses the middle of the control, in the window's coordinates.
    const kit::Rect& r = control->rect();
    host.window()->press(
        {(r.left + r.right) / 2, (r.top + r.bottom) / 2, platform::kLeftButton, 0});
  }

  FakeEffect effect;
  gw::GateEditor editor;
  platform::headless::HeadlessHost host;
};

TEST_F(FakeEffectTest, OpenShowsTheEffectsValuesAndLightsItsPattern) {
  effect.values[0] = 0.3f;
  effect.values[8] = 0.5f;
  open();
  const gw::EditorControls& c = editor.controls();
  EXPECT_EQ(c.knobs[0]->value(), 0.3f);
  EXPECT_EQ(c.displays[1]->value(), 0.3f);
  EXPECT_EQ(c.filterTypeSlider->value(), 0.5f);
  // Opening first resets the shown step to -1, then selects the effect's current pattern: pattern
  // 3 is parameter 22 + 3 = 25.
  EXPECT_EQ(effect.take(), (std::vector<std::string>{"setShownStep -1", "selectPattern 25"}));
  for (int p = 0; p < 10; ++p) EXPECT_EQ(c.patternButtons[p]->value(), p == 3 ? 1.0f : 0.0f);
  for (int k = 0; k < 48; ++k) EXPECT_EQ(c.stepSliders[k]->value(), effect.values[32 + k]) << k;
}

TEST_F(FakeEffectTest, ButtonsBecomeThePatternCommands) {
  openSettled();
  const gw::EditorControls& c = editor.controls();
  struct Case {
    const kit::KitControl* button;
    std::vector<std::string> calls;  // a momentary button reports its press and its release
  };
  // The cases run in turn on one open editor. The momentary buttons run their command twice,
  // before endEdit and again after it, while each click on the invert button inverts once; it is
  // clicked twice to show that both of its positions do so. Clearing the whole pattern passes row
  // 255 where the row buttons pass their own row number.
  const Case cases[] = {
      {c.copyButton, {"beginEdit 9", "copyPattern", "endEdit 9", "copyPattern"}},
      {c.pasteButton, {"beginEdit 10", "pastePattern", "endEdit 10", "pastePattern"}},
      {c.clearPatternButton, {"beginEdit 11", "fillRow 255 0.0", "endEdit 11", "fillRow 255 0.0"}},
      {c.fillRowButtons[1], {"beginEdit 16", "fillRow 1 1.0", "endEdit 16", "fillRow 1 1.0"}},
      {c.clearRowButtons[2], {"beginEdit 20", "fillRow 2 0.0", "endEdit 20", "fillRow 2 0.0"}},
      {c.invertRowButtons[0], {"beginEdit 15", "invertRow 0", "endEdit 15"}},
      {c.invertRowButtons[0], {"beginEdit 15", "invertRow 0", "endEdit 15"}},
      {c.patternButtons[6], {"selectPattern 28"}},
  };
  for (const Case& test : cases) {
    clickOn(test.button);
    EXPECT_EQ(effect.take(), test.calls) << test.calls.front();
  }
  // The last case chose pattern 6, so its button is lit and that of pattern 3, lit since opening,
  // is off.
  EXPECT_EQ(c.patternButtons[6]->value(), 1.0f);
  EXPECT_EQ(c.patternButtons[3]->value(), 0.0f);
}

TEST_F(FakeEffectTest, StepClickIsAnAutomatedEditBetweenBeginAndEnd) {
  openSettled();
  const kit::Rect r = editor.controls().stepSliders[5]->rect();
  host.window()->press({r.left + 4, r.top + 10, platform::kLeftButton, 0});
  // Slider 5 edits parameter 32 + 5 = 37. A press 10 pixels below its top gives 1 - 10/41, about
  // 0.756, so the call reads "automate 37 0.756".
  const float expected = 1.0f - 10.0f / 41.0f;
  char automate[64];
  std::snprintf(automate, sizeof automate, "automate 37 %.3f", static_cast<double>(expected));
  EXPECT_EQ(effect.take(), (std::vector<std::string>{"beginEdit 37", automate, "endEdit 37"}));
  EXPECT_FLOAT_EQ(editor.controls().stepSliders[5]->value(), expected);
}

TEST_F(FakeEffectTest, IdleRepaintsOnceThenMarksThePlayingStep) {
  // Opened without settling, because the first idle with its repaint is what is tested here.
  open();
  effect.take();
  effect.values[40] = 0.125f;  // changed behind the editor's back: the repaint fetches it
  editor.idle();
  EXPECT_EQ(effect.take(), (std::vector<std::string>{"setEditorUpToDate 1", "refreshEditView"}));
  EXPECT_EQ(editor.controls().stepSliders[8]->value(), 0.125f);

  effect.playing = 5;
  editor.idle();
  EXPECT_EQ(effect.take(), (std::vector<std::string>{"setShownStep 5"}));
  const kit::KitBitmap* playingBar = editor.loadedBitmap(gw::layout::kPlayingStepBarBitmap);
  // The step sliders lie in three rows of 16, so playing step 5 marks sliders 5, 21 and 37. Their
  // right-hand neighbours must not carry the bar.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(editor.controls().stepSliders[row * 16 + 5]->handleBitmap(), playingBar);
    EXPECT_NE(editor.controls().stepSliders[row * 16 + 6]->handleBitmap(), playingBar);
  }
  editor.idle();  // the step has not moved: nothing asked
  EXPECT_TRUE(effect.take().empty());
}

TEST_F(FakeEffectTest, RaisedEditViewFlagIsTakenAtTheNextIdle) {
  openSettled();
  effect.values[32] = 0.5f;  // as a pattern change on the audio thread leaves them
  effect.pattern = 6;
  effect.editViewChanged = true;
  // Still the 0 read at opening: changing the effect's values alone does not move the slider
  // before an idle.
  EXPECT_EQ(editor.controls().stepSliders[0]->value(), 0.0f);
  editor.idle();
  EXPECT_FALSE(effect.editViewChanged);
  EXPECT_EQ(editor.controls().stepSliders[0]->value(), 0.5f);
  EXPECT_EQ(editor.controls().patternButtons[6]->value(), 1.0f);
  effect.values[32] = 0.25f;  // no flag: the slider keeps what it showed
  editor.idle();
  EXPECT_EQ(editor.controls().stepSliders[0]->value(), 0.5f);
}

// The mono VST 2 panel truncates FACTOR (value x 11 + 1); every other edition's shows the
// multiplier that plays, as its host's display does. The other displays read alike.
TEST(FakeEffectDisplays, FactorShowsThePlayedMultiplierWithValueTexts) {
  // With 0.05 the formula gives 1.55, shown as 1 when truncated and as 2 when played; 0.99 gives
  // 11.89, shown as 11 and 12. At 0.5 both read 6.
  const struct {
    float factor;
    const char* truncated;
    const char* played;
  } cases[] = {{0.05f, "x 1", "x 2"}, {0.5f, "x 6", "x 6"}, {0.99f, "x 11", "x 12"}};
  for (bool valueTexts : {false, true}) {
    for (const auto& c : cases) {
      // Each case has its own effect, with its values set before the editor opens and reads them.
      FakeEffect effect;
      effect.values[gw::kParamFactor] = c.factor;
      effect.values[gw::kParamAttack] = 0.25f;
      gw::GateEditor editor(effect, valueTexts);
      // Has to be set before open, which calls selectPattern on the effect and through it this
      // pointer.
      effect.editor = &editor;
      platform::headless::HeadlessHost host;
      editor.open(host.parentHandle());
      char text[kit::kDisplayTextCapacity] = {};
      editor.controls().displays[gw::layout::displayOf(gw::kParamFactor)]->formatText(text);
      EXPECT_STREQ(text, valueTexts ? c.played : c.truncated) << c.factor;
      editor.controls().displays[gw::layout::displayOf(gw::kParamAttack)]->formatText(text);
      // The same text is expected in both modes, since only FACTOR depends on valueTexts.
      EXPECT_STREQ(text, "25:75");
      // Closed by hand because the host, declared last, is destroyed before the editor.
      editor.close();
    }
  }
}

}  // namespace
