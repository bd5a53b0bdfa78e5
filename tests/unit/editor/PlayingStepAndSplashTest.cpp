// The column being played, the about panel over the window, and a second opening.
#include <gtest/gtest.h>

#include <set>

#include "tests/editor/support/EditorRig.h"

namespace gwed {
namespace {

const std::uint32_t kPlayingBar = kit::Rgb{153, 173, 163}.word();

// The columns whose three sliders carry the playing bar, and whether the window shows that.
std::set<int> markedColumns(EditorRig& rig) {
  std::set<int> marked;
  const Picture shown = rig.shownPicture();
  for (int column = 0; column < 16; ++column) {
    int carrying = 0, shownMarked = 0;
    for (int row = 0; row < 3; ++row) {
      const kit::StepSlider* s = rig.controls().stepSliders[row * 16 + column];
      if (s->handleBitmap()->resourceId() == 162) ++carrying;
      // Every step is at 1 or 0 in the default pattern; rows 0 and 1 are full bars.
      if (row < 2 && shown.at(s->rect().left + 8, s->rect().bottom - 2) == kPlayingBar)
        ++shownMarked;
    }
    EXPECT_TRUE(carrying == 0 || carrying == 3) << "column " << column << " is marked in part";
    EXPECT_EQ(shownMarked, carrying == 3 ? 2 : 0)
        << "column " << column << " is not drawn as it is";
    if (carrying == 3) marked.insert(column);
  }
  return marked;
}

TEST(PlayingStepTest, OnlyTheTwoColumnsBeforeTheNewStepAreGivenBack) {
  struct Step {
    int step;
    std::set<int> marked;
  };
  const Step sequence[] = {
      {0, {0}},    {1, {1}},
      {2, {2}},    {5, {2, 5}},  // a jump of three: the old mark stays
      {6, {2, 6}}, {7, {2, 7}},
      {8, {2, 8}}, {3, {3, 8}},  // a jump back: 2 and 1 are given back, 8 stays
      {4, {4, 8}},
  };
  EditorRig rig;
  rig.open();
  EXPECT_TRUE(markedColumns(rig).empty()) << "marked before any idle saw a step";
  for (const Step& s : sequence) {
    rig.editor().showPlayingStep(s.step);
    EXPECT_EQ(markedColumns(rig), s.marked) << "after step " << s.step;
  }
}

TEST(PlayingStepTest, IdleMarksTheEnginesStepWhenItDiffersFromTheShownOne) {
  EditorRig rig;
  ASSERT_EQ(rig.effect().getCurrentStep(), 0);
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "first window" : "opened again");
    rig.openWindow();
    EXPECT_TRUE(markedColumns(rig).empty()) << "open gives every column its own bar";
    rig.editor().idle();
    if (opening == 0) {
      EXPECT_TRUE(markedColumns(rig).empty())
          << "the repaint after the program change marks nothing";
      rig.editor().idle();
    }
    EXPECT_EQ(markedColumns(rig), (std::set<int>{0}));
    EXPECT_EQ(rig.effect().core().shownStep(), 0);
    rig.editor().idle();
    EXPECT_EQ(markedColumns(rig), (std::set<int>{0}));
    rig.close();
  }
}

// A steady idle shows nothing new; a momentary button whose value moved is drawn at the next
// idle, once, in its pressed picture, and in its released one once it is back at 0.
TEST(SteadyIdleTest, DrawsOnlyAMomentaryButtonWhoseValueMoved) {
  EditorRig rig;
  rig.openSettled();
  const int settled = rig.window().presentCount();
  rig.editor().idle();
  rig.editor().idle();
  EXPECT_EQ(rig.window().presentCount(), settled) << "a steady idle showed something";

  kit::MomentaryButton* copy = rig.controls().copyButton;
  const int x = copy->rect().left + 2, y = copy->rect().top + 4;
  const std::uint32_t released = rig.shownPicture().at(x, y);
  copy->setValue(1.0f);
  rig.editor().idle();
  EXPECT_EQ(rig.window().presentCount(), settled + 1);
  const std::uint32_t pressed = rig.shownPicture().at(x, y);
  EXPECT_NE(pressed, released);
  rig.editor().idle();
  EXPECT_EQ(rig.window().presentCount(), settled + 1) << "the pressed button drawn again";
  copy->setValue(0.0f);
  rig.editor().idle();
  EXPECT_EQ(rig.window().presentCount(), settled + 2);
  EXPECT_EQ(rig.shownPicture().at(x, y), released);
}

TEST(AboutSplashTest, SplashBlocksTheControlsAndTheNextIdleRepaintsAll) {
  EditorRig rig;
  rig.openSettled();
  const Picture closed = rig.shownPicture();
  rig.host().clear();
  rig.click(462, 164);  // the question mark
  ASSERT_EQ(rig.controls().aboutSplash->value(), 1.0f);
  EXPECT_EQ(rig.host().notesOf(vst::audioMasterAutomate),
            (std::vector<HostNote>{{vst::audioMasterAutomate, 12, 1.0f}}));
  // The panel shows bitmap 132 over (15, 15, 478, 179); the knobs beside it stay.
  const Picture open = rig.shownPicture();
  const kit::KitBitmap* about = rig.editor().loadedBitmap(132);
  for (int y = 15; y < 179; y += 7)
    for (int x = 15; x < 478; x += 11)
      ASSERT_EQ(open.at(x, y), about->image().pixel(x - 15, y - 15)) << x << "," << y;
  EXPECT_EQ(open.at(510, 30), closed.at(510, 30));

  rig.editor().idle();
  EXPECT_FALSE(rig.effect().core().editorUpToDate());
  // Values arrive but nothing is drawn over the panel.
  rig.effect().setParameter(37, 0.1f);
  rig.effect().setParameter(0, 0.2f);
  rig.editor().idle();
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), 0.1f);
  EXPECT_TRUE(rig.shownPicture() == open);

  // A click on a step slider under the panel closes the panel and does not reach the slider.
  rig.host().clear();
  rig.click(60 + 19 * 5 + 4, 30 + 30);
  EXPECT_EQ(rig.controls().aboutSplash->value(), 0.0f);
  EXPECT_EQ(rig.host().notesOf(vst::audioMasterAutomate),
            (std::vector<HostNote>{{vst::audioMasterAutomate, 12, 0.0f}}));
  EXPECT_EQ(rig.controls().stepSliders[5]->value(), 0.1f);
  rig.editor().idle();
  EXPECT_TRUE(rig.effect().core().editorUpToDate());

  // The window now looks like a fresh one with the same values.
  EditorRig fresh;
  fresh.effect().setParameter(37, 0.1f);
  fresh.effect().setParameter(0, 0.2f);
  fresh.openSettled();
  EXPECT_EQ(describeDifference(fresh.shownPicture(), rig.shownPicture()), "same picture");
}

TEST(ReopenTest, CloseAndOpenAgainLooksIdentical) {
  EditorRig rig;
  rig.effect().setParameter(8, 0.3f);
  rig.effect().setParameter(30, 1.0f);
  rig.openSettled();
  const Picture first = rig.shownPicture();
  rig.close();
  rig.openSettled();
  EXPECT_EQ(describeDifference(first, rig.shownPicture()), "same picture");
}

}  // namespace
}  // namespace gwed
