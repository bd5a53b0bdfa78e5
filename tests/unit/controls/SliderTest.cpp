#include <gtest/gtest.h>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/StepSlider.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

// A step slider like the editor's: a 5 x 41 column over the fixture background, a 79-row
// handle whose upper 38 rows are white, handle offset (0, -38), minimum at the bottom.
constexpr kit::Rect kStep{10, 12, 15, 53};

struct SliderScene {
  SliderScene() : f({0, 0, 48, 64}, &listener) {
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    kit::KitBitmap* handle = new kit::KitBitmap(fixture::kSliderHandle);
    kit::KitBitmap* small = new kit::KitBitmap(fixture::kSmallHandle);
    f.frame.setBackgroundBitmap(background);
    step = new kit::StepSlider(kStep, &listener, 37, kStep.top, kStep.bottom, handle, background,
                               {kStep.left, kStep.top}, kit::kSliderMinimumAtBottom);
    step->setHandleOffset({0, -38});
    f.frame.addControl(step);
    // A filter-type slider: 12-row handle, travel of 28 from its top.
    filter = new kit::StepSlider({30, 5, 34, 46}, &listener, 8, 5, 33, small, background, {30, 5},
                                 kit::kSliderMinimumAtBottom);
    f.frame.addControl(filter);
    background->release();
    handle->release();
    small->release();
    f.frame.paint();
  }

  // The row of the bar's dark top line below the slider's top, or -1 without a bar; every
  // row checked against the background above it and the bar below it.
  int barTop() {
    int line = -1;
    for (int row = 0; row < kStep.height(); ++row) {
      if (kittest::shown(f, kStep.left + 2, kStep.top + row) == fixture::kSliderLine) {
        line = row;
        break;
      }
    }
    for (int row = 0; row < kStep.height(); ++row) {
      for (int col = 0; col < kStep.width(); ++col) {
        const int x = kStep.left + col, y = kStep.top + row;
        std::uint32_t expected;
        if (line < 0 || row < line) {
          expected = fixture::backgroundPixel(x, y);
        } else if (row == line || col == 0 || col == 4) {
          expected = fixture::kSliderLine;
        } else {
          expected = fixture::kSliderBar;
        }
        if (kittest::shown(f, x, y) != expected) return -2;
      }
    }
    return line;
  }

  RecordingListener listener;
  HeadlessFrame f;
  kit::StepSlider* step;
  kit::StepSlider* filter;
};

TEST(StepSlider, DrawsABarGrowingFromTheBottom) {
  const struct {
    float value;
    int barTop;  // -1: no bar
  } cases[] = {{1.0f, 0}, {0.5f, 20}, {0.0f, -1}, {0.75f, 10}, {2.0f, 0}, {-1.0f, -1}};
  SliderScene s;
  for (const auto& c : cases) {
    s.step->setValue(c.value);
    s.step->redrawNow();
    EXPECT_EQ(s.barTop(), c.barTop) << c.value << "; " << kittest::savePicture(s.f, "slider");
  }
}

TEST(StepSlider, ClickJumpsToThePointer) {
  const struct {
    int below;  // pixels below the slider's top
    float value;
    int barTop;
  } cases[] = {{0, 1.0f, 0}, {10, 1.0f - 10.0f / 41.0f, 10}, {40, 1.0f - 40.0f / 41.0f, 40}};
  for (const auto& c : cases) {
    SliderScene s;
    s.step->setValue(0.3f);
    s.f.window().press(at(kStep.left + 2, kStep.top + c.below));
    EXPECT_NEAR(s.step->value(), c.value, 1e-6) << c.below;
    EXPECT_EQ(s.barTop(), c.barTop) << c.below << "; " << kittest::savePicture(s.f, "click");
    EXPECT_EQ(s.listener.log, (std::vector<std::string>{"begin 37", "edit 37", "end 37"}))
        << c.below;
    EXPECT_EQ(s.f.frame.editControl(), s.step);
  }
}

TEST(StepSlider, FilterTypeSliderTravelsTwentyEightPixels) {
  const struct {
    int below;
    float value;
  } cases[] = {{5, 1.0f}, {33, 0.0f}, {19, 0.5f}};
  for (const auto& c : cases) {
    SliderScene s;
    s.f.window().press(at(31, 5 + c.below));
    EXPECT_NEAR(s.filter->value(), c.value, 1e-6) << c.below;
  }
  // Its 12-row handle lies trunc((1 - value) x 28) below the top.
  SliderScene s;
  for (float v : {1.0f, 0.0f, 0.5f}) {
    s.filter->setValue(v);
    s.filter->redrawNow();
    const int top = static_cast<int>((1.0f - v) * 28.0f);
    for (int row = 0; row < 41; ++row) {
      const bool onHandle = row >= top && row < top + 12;
      const std::uint32_t expected =
          onHandle ? fixture::smallHandlePixel(row - top) : fixture::backgroundPixel(31, 5 + row);
      ASSERT_EQ(kittest::shown(s.f, 31, 5 + row), expected) << v << " row " << row;
    }
  }
}

TEST(StepSlider, ShiftMovesATenthAsFarFromWhereShiftWentDown) {
  SliderScene s;
  const int shift = platform::kShiftKey;
  const int x = kStep.left + 2;
  // Jump to 1 - 10/41, then Shift: 20 more pixels move a tenth as far.
  s.f.window().press(at(x, kStep.top + 10), {at(x, kStep.top + 10, platform::kLeftButton, shift),
                                             at(x, kStep.top + 30, platform::kLeftButton, shift)});
  const float anchor = 1.0f - 10.0f / 41.0f;
  EXPECT_NEAR(s.step->value(), anchor - (20.0f / 41.0f) / 10.0f, 1e-6);
  // Held from the press, Shift anchors at the value the slider had.
  SliderScene held;
  held.step->setValue(0.5f);
  held.f.window().press(at(x, kStep.top + 40, platform::kLeftButton, shift));
  EXPECT_NEAR(held.step->value(), 0.5f + ((1.0f - 40.0f / 41.0f) - 0.5f) / 10.0f, 1e-6);
}

TEST(StepSlider, WithoutJumpToClickTheHandleIsGrabbedWhereItWasHit) {
  SliderScene s;
  s.step->setJumpToClick(false);
  s.step->setValue(0.5f);  // bar line at row 20: the handle covers rows 0 to 40
  s.step->redrawNow();
  const int x = kStep.left + 2;
  s.f.window().press(at(x, kStep.top + 30), {at(x, kStep.top + 30), at(x, kStep.top + 20)});
  // The grab does not move it; 10 pixels up adds 10/41.
  const std::vector<float> v = s.listener.values();
  ASSERT_EQ(v.size(), 2u) << ::testing::PrintToString(v);
  EXPECT_NEAR(v[0], 1.0f - 20.0f / 41.0f, 1e-6);
  EXPECT_NEAR(v[1], 1.0f - 10.0f / 41.0f, 1e-6);
  // A press beside the drawn handle is ignored: the filter slider's handle at value 1 covers
  // rows 0 to 11 only.
  s.filter->setJumpToClick(false);
  s.filter->setValue(1.0f);
  s.filter->redrawNow();
  s.listener.log.clear();
  s.f.window().press(at(31, 5 + 20));
  EXPECT_EQ(s.filter->value(), 1.0f);
  EXPECT_TRUE(s.listener.log.empty());
}

TEST(StepSlider, DragStopsAtTheEndsOfTheRange) {
  SliderScene s;
  const int x = kStep.left + 2;
  s.f.window().press(at(x, kStep.top + 20), {at(x, kStep.top - 15)});
  EXPECT_EQ(s.step->value(), 1.0f);
  s.f.window().press(at(x, kStep.top + 20), {at(x, kStep.top + 90)});
  EXPECT_EQ(s.step->value(), 0.0f);
  EXPECT_EQ(s.barTop(), -1);
}

TEST(StepSlider, CtrlClickSetsTheDefault) {
  SliderScene s;
  s.step->setValue(1.0f);
  s.step->setNeedsRedraw(false);
  s.f.window().press(
      at(kStep.left + 1, kStep.top + 3, platform::kLeftButton, platform::kControlKey));
  EXPECT_EQ(s.step->value(), 0.5f);
  ASSERT_EQ(s.listener.edits.size(), 1u);
  EXPECT_EQ(s.listener.edits[0].value, 0.5f);
  EXPECT_EQ(s.barTop(), 20);
}

TEST(StepSlider, ArrowKeysGoToTheLastDraggedSliderAndClamp) {
  SliderScene s;
  // Drag the step slider so it becomes the edit control, leaving it at 0.95.
  s.f.window().press(at(kStep.left + 2, kStep.top + 20));
  ASSERT_EQ(s.f.frame.editControl(), s.step);
  s.step->setValue(0.95f);
  EXPECT_EQ(s.f.frame.keyDown({0, platform::kKeyUp, 0}), 1);
  EXPECT_EQ(s.step->value(), 1.0f);
  s.step->setValue(0.95f);
  EXPECT_EQ(s.f.frame.keyDown({0, platform::kKeyUp, platform::kShiftKey}), 1);
  EXPECT_NEAR(s.step->value(), 0.96f, 1e-6);
  EXPECT_EQ(s.f.frame.keyDown({0, platform::kKeyDown, 0}), 1);
  EXPECT_NEAR(s.step->value(), 0.86f, 1e-6);
  EXPECT_EQ(s.filter->value(), 0.0f);
  EXPECT_FALSE(s.listener.edits.back().withContext);
  // Keys nobody takes, and every key release, are answered -1.
  EXPECT_EQ(s.f.frame.keyDown({'a', 0, 0}), -1);
  EXPECT_EQ(s.f.frame.keyUp({0, platform::kKeyUp, 0}), -1);
  // A press that starts no drag clears the edit control: the keys then go to the control
  // added last.
  s.f.window().press(at(1, 1));
  EXPECT_EQ(s.f.frame.editControl(), nullptr);
  s.f.frame.keyDown({0, platform::kKeyUp, 0});
  EXPECT_NEAR(s.filter->value(), 0.1f, 1e-6);
}

}  // namespace
