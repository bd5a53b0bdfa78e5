// User edits through scripted input on the window: drags become automated parameter changes
// framed by begin and end edit, buttons become pattern operations, keys go to the controls.
#include <gtest/gtest.h>

#include "tests/editor/support/EditorRig.h"

namespace gwed {
namespace {

// Tracking a click idles the host a number of times that depends on the clock, so the idle calls
// are dropped here. What remains keeps its order, which lets the tests check notes by count and
// position.
std::vector<HostNote> editNotes(EditorRig& rig) {
  std::vector<HostNote> out;
  for (const HostNote& n : rig.host().notes())
    if (n.opcode != vst::audioMasterIdle) out.push_back(n);
  return out;
}

// A control's rectangle is used as it stands for window coordinates, since clickOn passes this
// point straight to the rig's click.
kit::Point centreOf(const kit::KitControl* c) {
  return {(c->rect().left + c->rect().right) / 2, (c->rect().top + c->rect().bottom) / 2};
}

void clickOn(EditorRig& rig, const kit::KitControl* c) {
  const kit::Point p = centreOf(c);
  rig.click(p.x, p.y);
}

// Parameters 32 to 79 reach the 48 steps of whichever pattern is current in the current program,
// so the same call reads another pattern after a program change.
std::vector<float> currentPattern(gw::GateEffect& fx) {
  std::vector<float> v;
  for (int k = 0; k < 48; ++k) v.push_back(fx.getParameter(32 + k));
  return v;
}

// Slider 5 belongs to parameter 32 + 5 = 37. One click must reach the host as exactly three notes
// in order, and the effect must hold the value in both the live and the stored pattern.
TEST(UserEditTest, StepSliderClickAutomatesItsStepBetweenBeginAndEndEdit) {
  EditorRig rig;
  rig.openSettled();
  rig.host().clear();
  // The sliders start at x 60 and are 19 pixels apart, so x = 159 lies 4 pixels inside slider 5,
  // and y = 40 lies 10 pixels below the top at 30.
  rig.click(60 + 19 * 5 + 4, 30 + 10);
  // The value falls from 1 at the top over 41 pixels, so 10 pixels down gives about 0.756.
  const float expected = 1.0f - 10.0f / 41.0f;
  const std::vector<HostNote> notes = editNotes(rig);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], (HostNote{vst::audioMasterBeginEdit, 37, 0.0f}));
  EXPECT_EQ(notes[1].opcode, vst::audioMasterAutomate);
  EXPECT_EQ(notes[1].index, 37);
  EXPECT_FLOAT_EQ(notes[1].value, expected);
  EXPECT_EQ(notes[2], (HostNote{vst::audioMasterEndEdit, 37, 0.0f}));
  EXPECT_FLOAT_EQ(rig.effect().program(0).livePattern.step(0, 5), expected);
  EXPECT_FLOAT_EQ(rig.effect().program(0).currentStoredPattern().step(0, 5), expected);
  EXPECT_FLOAT_EQ(rig.controls().stepSliders[5]->value(), expected);
}

// Dragging up 100 pixels raises the value by 0.5, from 0.25 to 0.75. The display that follows knob
// 2 has index 3, not 2.
TEST(UserEditTest, KnobDragAutomatesTheKnobAndItsDisplayFollows) {
  EditorRig rig;
  rig.effect().setParameter(2, 0.25f);
  rig.openSettled();
  rig.host().clear();
  const kit::Point p = centreOf(rig.controls().knobs[2]);
  rig.click(
      p.x, p.y,
      {{p.x, p.y - 50, platform::kLeftButton, 0}, {p.x, p.y - 100, platform::kLeftButton, 0}});
  EXPECT_FLOAT_EQ(rig.effect().getParameter(2), 0.75f);
  EXPECT_FLOAT_EQ(rig.controls().displays[3]->value(), 0.75f);
  const std::vector<HostNote> notes = editNotes(rig);
  // The number of automation notes between begin and end is left open. Only the frame and the last
  // value, in the note just before the end edit, are fixed.
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes.front(), (HostNote{vst::audioMasterBeginEdit, 2, 0.0f}));
  EXPECT_EQ(notes.back(), (HostNote{vst::audioMasterEndEdit, 2, 0.0f}));
  EXPECT_FLOAT_EQ(notes[notes.size() - 2].value, 0.75f);
}

// The second click must not switch the button off like a toggle: pattern 7 stays selected, its
// button stays the only one lit, and the host is told again.
TEST(UserEditTest, PatternButtonSelectsItsPatternAndStaysLitWhenClickedAgain) {
  EditorRig rig;
  gw::GateEffect& fx = rig.effect();
  // Stored pattern p starts at parameter 80 + 48 x p, so this fills pattern 7 from 416 on, before
  // the window opens. 0.125 is exact in binary, which allows the plain equality checks below.
  for (int k = 0; k < 48; ++k) fx.setParameter(80 + 7 * 48 + k, 0.125f);
  rig.openSettled();
  rig.host().clear();
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click == 0 ? "first click" : "clicked again");
    clickOn(rig, rig.controls().patternButtons[7]);
    EXPECT_EQ(fx.getCurrentPattern(), 7);
    for (int p = 0; p < 10; ++p)
      EXPECT_EQ(rig.controls().patternButtons[p]->value(), p == 7 ? 1.0f : 0.0f) << p;
    for (int k = 0; k < 48; ++k) {
      EXPECT_EQ(rig.controls().stepSliders[k]->value(), 0.125f) << k;
      EXPECT_EQ(fx.program(0).livePattern.get(k), 0.125f) << k;
    }
  }
  // The pattern buttons automate parameters from 22 on, so button 7 gives 29. Both clicks send
  // 1.0; neither sends a 0.
  EXPECT_EQ(rig.host().notesOf(vst::audioMasterAutomate),
            (std::vector<HostNote>{{vst::audioMasterAutomate, 29, 1.0f},
                                   {vst::audioMasterAutomate, 29, 1.0f}}));
}

// The copied pattern must outlive the program change between the two clicks, and the paste must
// reach the parameters, the live pattern and the sliders.
TEST(UserEditTest, CopyAndPasteCarryAPatternAcrossPrograms) {
  EditorRig rig;
  gw::GateEffect& fx = rig.effect();
  fx.setProgram(1);
  // A period of 7 does not divide the 16 steps of a row, so the rows differ (row 1 starts at 2/7)
  // and a paste that mixed them up would show.
  for (int k = 0; k < 48; ++k) fx.setParameter(32 + k, static_cast<float>(k % 7) / 7.0f);
  const std::vector<float> copied = currentPattern(fx);
  rig.openSettled();
  clickOn(rig, rig.controls().copyButton);
  fx.setProgram(2);
  // The program was changed behind the window's back, so the editor gets an idle pass to catch up
  // before the next click.
  rig.editor().idle();
  // Were program 2 to hold the same steps already, the check after the paste would prove nothing.
  ASSERT_NE(currentPattern(fx), copied);
  clickOn(rig, rig.controls().pasteButton);
  EXPECT_EQ(currentPattern(fx), copied);
  for (int k = 0; k < 48; ++k) {
    EXPECT_EQ(fx.program(2).livePattern.get(k), copied[k]) << k;
    EXPECT_EQ(rig.controls().stepSliders[k]->value(), copied[k]) << k;
  }
}

// Each row button, clicked once and twice, on a pattern whose rows hold 0.25.
TEST(UserEditTest, RowButtonsFillClearAndInvertOncePerClick) {
  struct Case {
    const char* name;
    int buttonTagOfRow0;  // the row's button has this tag + 3 x row
    float afterOneClick;
    float afterTwoClicks;
  };
  // Fill and clear give the same result when repeated, while invert takes 1 - value each time:
  // 0.25 becomes 0.75 and then 0.25 again. An action run on both press and release would leave
  // 0.25 after the first click.
  const Case cases[] = {
      {"fill", 13, 1.0f, 1.0f}, {"clear", 14, 0.0f, 0.0f}, {"invert", 15, 0.75f, 0.25f}};
  for (const Case& c : cases) {
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(row));
      // A fresh rig for each button keeps one row's edit out of the next case.
      EditorRig rig;
      gw::GateEffect& fx = rig.effect();
      for (int k = 0; k < 48; ++k) fx.setParameter(32 + k, 0.25f);
      rig.openSettled();
      kit::KitControl* button = nullptr;
      for (kit::MomentaryButton* b : rig.controls().momentaryButtons)
        if (b->tag() == c.buttonTagOfRow0 + 3 * row) button = b;
      // Stops the test here if no button has the tag, since the clicks below dereference the
      // pointer.
      ASSERT_NE(button, nullptr);
      for (int clicks = 1; clicks <= 2; ++clicks) {
        clickOn(rig, button);
        const float expected = clicks == 1 ? c.afterOneClick : c.afterTwoClicks;
        for (int k = 0; k < 48; ++k) {
          // Each row has 16 steps, so for row 1 only steps 16 to 31 may change and the other 32
          // must still hold 0.25.
          const float want = k / 16 == row ? expected : 0.25f;
          EXPECT_EQ(fx.getParameter(32 + k), want) << "after " << clicks << " clicks, step " << k;
          EXPECT_EQ(rig.controls().stepSliders[k]->value(), want) << k;
        }
        EXPECT_EQ(button->value(), 0.0f) << "released";
      }
    }
  }
}

// A cleared pattern is not all zero: the first two rows go to 1 and the third to 0.
TEST(UserEditTest, ClearPatternButtonResetsThePattern) {
  EditorRig rig;
  for (int k = 0; k < 48; ++k) rig.effect().setParameter(32 + k, 0.4f);
  rig.openSettled();
  clickOn(rig, rig.controls().clearPatternButton);
  for (int k = 0; k < 48; ++k)
    EXPECT_EQ(rig.effect().getParameter(32 + k), k < 32 ? 1.0f : 0.0f) << k;
}

TEST(UserEditTest, KeysGoToTheControlsAndAreRefusedWhileClosed) {
  EditorRig rig;
  EXPECT_EQ(rig.editor().keyDown({0, platform::kKeyUp, 0}), -1) << "closed";
  EXPECT_EQ(rig.editor().keyUp({0, platform::kKeyUp, 0}), -1) << "closed";
  // Parameter 79 is 32 + 47, the last step of the current pattern, which the first arrow key is
  // expected to move.
  rig.effect().setParameter(79, 0.5f);
  rig.openSettled();
  rig.host().clear();
  // Without a drag the arrows go to the topmost control that takes them: the last step.
  EXPECT_EQ(rig.editor().keyDown({0, platform::kKeyUp, 0}), 1);
  // One arrow press adds 0.1. The key's release is refused with -1 even while the window is open,
  // as is a plain character.
  EXPECT_FLOAT_EQ(rig.effect().getParameter(79), 0.6f);
  EXPECT_EQ(rig.editor().keyUp({0, platform::kKeyUp, 0}), -1);
  EXPECT_EQ(rig.editor().keyDown({'a', platform::kKeyNone, 0}), -1);
  // After a drag of a knob, the knob takes them.
  const kit::Point p = centreOf(rig.controls().knobs[4]);
  // A press and release without movement is enough to give knob 4 the keys and leaves its value at
  // 0, so the right arrow brings it to 0.1.
  rig.click(p.x, p.y);
  EXPECT_EQ(rig.editor().keyDown({0, platform::kKeyRight, 0}), 1);
  EXPECT_FLOAT_EQ(rig.effect().getParameter(4), 0.1f);
  const std::vector<HostNote> automations = rig.host().notesOf(vst::audioMasterAutomate);
  ASSERT_FALSE(automations.empty());
  EXPECT_EQ(automations.back().index, 4);
}

// A drag's passes sleep 4 ms each and run the editor's idle, and the host's, about every
// 50 ms: the first pass idles at once, the next passes only sleep.
TEST(UserEditTest, TrackingIdlesTheHostNowAndThenNotOnEveryPass) {
  EditorRig rig;
  rig.openSettled();
  rig.host().clear();
  const kit::Point p = centreOf(rig.controls().knobs[0]);
  // Six passes with the button held and the pointer still: at 4 ms each they sleep about 24 ms,
  // less than one idle interval.
  std::vector<platform::PointerState> passes(6, {p.x, p.y, platform::kLeftButton, 0});
  rig.click(p.x, p.y, passes);
  const std::size_t idles = rig.host().notesOf(vst::audioMasterIdle).size();
  // Bounds rather than an exact count, because the number of idles depends on how long the passes
  // really take.
  EXPECT_GE(idles, 1u);
  EXPECT_LT(idles, passes.size());
}

}  // namespace
}  // namespace gwed
