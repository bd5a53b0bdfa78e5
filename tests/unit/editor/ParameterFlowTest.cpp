// Parameter changes reaching the controls: at once on the editor's thread while the editor is
// up to date, at the next idle from other threads, not at all while closed; and the repaint
// after a program change.
#include <gtest/gtest.h>

#include <thread>

#include "tests/editor/support/EditorRig.h"

namespace gwed {
namespace {

const std::uint32_t kDarkLine = kit::Rgb{83, 92, 87}.word();

// Window row of the top line of step slider `index`'s bar, or -1 when none is drawn.
int shownBarLine(EditorRig& rig, int index) {
  const Picture shown = rig.shownPicture();
  const int x = 60 + 19 * (index % 16) + 8, top = 30 + 50 * (index / 16);
  for (int y = top; y < top + 41; ++y)
    if (shown.at(x, y) == kDarkLine) return y - top;
  return -1;
}

TEST(ParameterFlowTest, EditorThreadChangeIsDrawnAtOnceWhenUpToDate) {
  EditorRig rig;
  rig.openSettled();
  ASSERT_TRUE(rig.effect().core().editorUpToDate());
  rig.effect().setParameter(37, 0.5f);
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), 0.5f);
  EXPECT_EQ(shownBarLine(rig, 5), 20);
  const Picture before = rig.shownPicture();
  rig.effect().setParameter(0, 0.0f);  // knob and its display
  EXPECT_EQ(rig.controls().knobs[0]->value(), 0.0f);
  EXPECT_FALSE(rig.shownPicture() == before);
}

TEST(ParameterFlowTest, OtherThreadsChangesWaitForTheNextIdle) {
  EditorRig rig;
  rig.openSettled();
  const Picture before = rig.shownPicture();
  std::thread automation([&] {
    rig.effect().setParameter(37, 0.25f);
    rig.effect().setParameter(3, 1.0f);
    rig.effect().setParameter(7, 0.5f);  // Pattern: no control
  });
  automation.join();
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), 1.0f)
      << "a control was touched off the editor's thread";
  EXPECT_EQ(rig.controls().knobs[3]->value(), 0.0f);
  EXPECT_TRUE(rig.shownPicture() == before) << "something was drawn off the editor's thread";
  rig.editor().idle();
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), 0.25f);
  EXPECT_EQ(rig.controls().knobs[3]->value(), 1.0f);
  EXPECT_EQ(rig.controls().displays[4]->value(), 1.0f);
  EXPECT_EQ(shownBarLine(rig, 5), 30);
}

TEST(ParameterFlowTest, LatestWriteOfAnIndexWinsAcrossThreads) {
  EditorRig rig;
  rig.openSettled();
  std::thread automation([&] { rig.effect().setParameter(40, 0.2f); });
  automation.join();
  rig.effect().setParameter(40, 0.8f);  // the editor's thread, later
  rig.editor().idle();
  EXPECT_EQ(rig.controls().stepSliders[8]->value(), 0.8f);
}

TEST(ParameterFlowTest, ClosedEditorIgnoresChangesAndReopensWithCurrentValues) {
  EditorRig rig;
  rig.openSettled();
  rig.close();
  rig.effect().setParameter(37, 0.5f);
  std::thread automation([&] { rig.effect().setParameter(22, 1.0f); });  // pattern 0's button
  automation.join();
  rig.editor().idle();  // closed: nothing
  EXPECT_FALSE(rig.editor().isOpen());
  rig.effect().setParameter(24, 1.0f);  // pattern 2 current, no button to draw
  rig.openSettled();
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), rig.effect().getParameter(37));
  // The button written while closed is stale: only the current pattern's button is lit.
  for (int p = 0; p < 10; ++p)
    EXPECT_EQ(rig.controls().patternButtons[p]->value(), p == 2 ? 1.0f : 0.0f) << p;
}

TEST(ParameterFlowTest, ProgramChangeRepaintsAtTheNextIdleAndReloadsTheGrid) {
  EditorRig rig;
  gw::GateEffect& fx = rig.effect();
  fx.setProgram(1);
  fx.setParameter(5, 0.25f);
  fx.setParameter(27, 1.0f);  // pattern 5
  for (int k = 0; k < 48; ++k) fx.setParameter(80 + 5 * 48 + k, 0.5f);
  fx.setProgram(0);
  rig.openSettled();
  const Picture before = rig.shownPicture();

  fx.setProgram(1);
  const gw::EditorControls& c = rig.controls();
  EXPECT_EQ(c.knobs[5]->value(), 0.25f);
  EXPECT_EQ(c.displays[6]->value(), 0.25f);
  EXPECT_EQ(c.patternButtons[5]->value(), 1.0f);
  EXPECT_EQ(c.patternButtons[0]->value(), 0.0f);
  EXPECT_EQ(c.stepSliders[0]->value(), 1.0f) << "the grid is reloaded only by the idle";
  EXPECT_TRUE(rig.shownPicture() == before) << "drawn before the idle";

  rig.editor().idle();
  EXPECT_TRUE(fx.core().editorUpToDate());
  for (int k = 0; k < 48; ++k) EXPECT_EQ(c.stepSliders[k]->value(), 0.5f) << k;
  EXPECT_EQ(shownBarLine(rig, 0), 20);
  EXPECT_EQ(shownBarLine(rig, 47), 20);
  EXPECT_FALSE(rig.shownPicture() == before);
}

}  // namespace
}  // namespace gwed
