#include <gtest/gtest.h>

#include <cmath>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/FilmstripKnob.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

constexpr kit::Rect kKnobRect{20, 10, 23, 41};  // 3 x 31, one frame of the strip

// A knob on the fixture background, drawn once.
struct KnobScene {
  explicit KnobScene(int dragMode = 2) : f({0, 0, 48, 64}, &listener) {
    kit::setKnobDragMode(dragMode);
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    kit::KitBitmap* strip = new kit::KitBitmap(fixture::kKnobStrip);
    f.frame.setBackgroundBitmap(background);
    knob = new kit::FilmstripKnob(kKnobRect, &listener, 4, 140, 31, strip, {0, 0});
    knob->setTransparent(true);
    f.frame.addControl(knob);
    background->release();
    strip->release();
    f.frame.paint();
  }
  ~KnobScene() { kit::setKnobDragMode(0); }

  // The frame the window shows, checked row by row; -1 when the pixels match no frame.
  int shownFrame() {
    const int frame = static_cast<int>(kittest::shown(f, 21, 10) >> 16);
    for (int row = 0; row < 31; ++row) {
      for (int column = 0; column < 3; ++column) {
        const std::uint32_t expected = column == 0 ? fixture::backgroundPixel(20, 10 + row)
                                                   : fixture::knobPixel(frame, row, column);
        if (kittest::shown(f, 20 + column, 10 + row) != expected) return -1;
      }
    }
    return frame;
  }

  RecordingListener listener;
  HeadlessFrame f;
  kit::FilmstripKnob* knob;
};

TEST(FilmstripKnob, DrawsTheFrameOfItsValue) {
  const struct {
    float value;
    int frame;
  } cases[] = {
      {0.0f, 0},     {0.5f, 69}, {1.0f, 139}, {0.25f, 34},
      {0.999f, 138}, {-0.5f, 0}, {2.0f, 139}, {NAN, 0},
  };
  KnobScene s;
  for (const auto& c : cases) {
    s.knob->setValue(c.value);
    s.knob->redrawNow();
    EXPECT_EQ(s.shownFrame(), c.frame) << c.value << "; " << kittest::savePicture(s.f, "knob");
  }
}

TEST(FilmstripKnob, CtrlClickSetsTheDefaultValueAndReportsIt) {
  KnobScene s;
  s.knob->setValue(0.9f);
  s.knob->setNeedsRedraw(false);
  s.f.window().press(at(21, 20, platform::kLeftButton, platform::kControlKey), {at(21, 0)});
  EXPECT_EQ(s.knob->value(), 0.5f);
  ASSERT_EQ(s.listener.edits.size(), 1u);
  EXPECT_EQ(s.listener.edits[0].value, 0.5f);
  EXPECT_TRUE(s.listener.edits[0].withContext);
  EXPECT_EQ(s.shownFrame(), 69);
  EXPECT_EQ(s.f.frame.editControl(), nullptr);  // no drag began
  EXPECT_EQ(s.listener.idlePasses, 0);
}

TEST(FilmstripKnob, LinearDragMovesByTheRangeOver200PixelsOr300WithShift) {
  const struct {
    const char* what;
    float start;
    int modifiers;
    int dx, dy;
    float expected;
  } cases[] = {
      {"100 up", 0.25f, 0, 0, -100, 0.75f},
      {"100 up with Shift", 0.25f, platform::kShiftKey, 0, -100, 0.25f + 1.0f / 3.0f},
      {"100 right", 0.25f, 0, 100, 0, 0.75f},
      {"50 down", 0.25f, 0, 0, 50, 0.0f},
      {"past the maximum", 0.9f, 0, 0, -100, 1.0f},
  };
  for (const auto& c : cases) {
    KnobScene s;
    s.knob->setValue(c.start);
    s.knob->setNeedsRedraw(false);
    const int x = 21, y = 25;
    s.f.window().press(at(x, y, platform::kLeftButton, c.modifiers),
                       {at(x + c.dx / 2, y + c.dy / 2, platform::kLeftButton, c.modifiers),
                        at(x + c.dx, y + c.dy, platform::kLeftButton, c.modifiers),
                        at(x + c.dx, y + c.dy, 0, c.modifiers)});
    EXPECT_NEAR(s.knob->value(), c.expected, 1e-6) << c.what;
    EXPECT_EQ(s.f.frame.editControl(), s.knob) << c.what;
    EXPECT_EQ(s.listener.log.front(), "begin 4") << c.what;
    EXPECT_EQ(s.listener.log.back(), "end 4") << c.what;
    // The press itself and the two moves are passes; the release ends the loop.
    EXPECT_EQ(s.listener.idlePasses, 3) << c.what;
    EXPECT_EQ(s.shownFrame(), static_cast<int>(s.knob->value() * 139.0f)) << c.what;
  }
}

TEST(FilmstripKnob, ShiftDuringTheDragChangesTheRateWithoutAJump) {
  KnobScene s;
  s.knob->setValue(0.25f);
  s.knob->setNeedsRedraw(false);
  const int shift = platform::kShiftKey;
  s.f.window().press(at(21, 40), {at(21, 20),                                 // 20 up: 0.35
                                  at(21, 20, platform::kLeftButton, shift),   // Shift down: no jump
                                  at(21, -10, platform::kLeftButton, shift),  // 30 up fine: +0.1
                                  at(21, -10), at(21, -20)});  // Shift up, 10 up: +0.05
  const std::vector<float> v = s.listener.values();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[0], 0.35f, 1e-6);
  EXPECT_NEAR(v[1], 0.45f, 1e-6);
  EXPECT_NEAR(v[2], 0.50f, 1e-6);
}

TEST(FilmstripKnob, DragModeAndAltChooseLinearOrCircular) {
  // A press at the knob's top reads about 0.5 by angle; a linear press moves nothing.
  const struct {
    int mode;
    int modifiers;
    bool circular;
  } cases[] = {
      {2, 0, false}, {2, platform::kAltKey, true}, {0, 0, true}, {0, platform::kAltKey, false},
      {1, 0, true},
  };
  for (const auto& c : cases) {
    KnobScene s(c.mode);
    s.knob->setValue(0.1f);
    s.f.window().press(at(21, 10, platform::kLeftButton, c.modifiers));
    if (c.circular) {
      EXPECT_NEAR(s.knob->value(), 0.5f, 0.01f) << c.mode << " " << c.modifiers;
    } else {
      EXPECT_EQ(s.knob->value(), 0.1f) << c.mode << " " << c.modifiers;
    }
  }
}

TEST(FilmstripKnob, CircularDragFollowsTheAngleAndHoldsAtTheGap) {
  // Centre (21.5, 25.5). Values by angle: 12 o'clock 0.5, 3 o'clock 0.833, 9 o'clock 0.167.
  KnobScene s(0);
  s.knob->setValue(0.5f);
  s.f.window().press(at(21, 10),    // 12 o'clock
                     {at(41, 25),   // 3 o'clock
                      at(36, 41),   // lower right, the gap's right half: the maximum
                      at(7, 41),    // the gap's left half would be the minimum: held
                      at(1, 25),    // 9 o'clock would fall by more than half: held
                      at(41, 25),   // back over the right
                      at(21, 10),   // 12 o'clock
                      at(1, 25)});  // 9 o'clock
  const std::vector<float> v = s.listener.values();
  ASSERT_EQ(v.size(), 6u) << ::testing::PrintToString(v);
  EXPECT_NEAR(v[0], 0.5f, 0.01f);
  EXPECT_NEAR(v[1], 5.0f / 6.0f, 0.01f);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_NEAR(v[3], 5.0f / 6.0f, 0.01f);
  EXPECT_NEAR(v[4], 0.5f, 0.01f);
  EXPECT_NEAR(v[5], 1.0f / 6.0f, 0.01f);
}

TEST(FilmstripKnob, CircularDragFromTheMinimumDoesNotJumpAcrossTheGap) {
  KnobScene s(0);
  s.knob->setValue(0.0f);
  s.knob->setNeedsRedraw(false);
  // The press reads the gap's left half (the minimum); the gap's right half would be the
  // maximum, a rise of more than half the range.
  s.f.window().press(at(21, 40), {at(36, 41), at(36, 41)});
  EXPECT_EQ(s.knob->value(), 0.0f);
  EXPECT_TRUE(s.listener.edits.empty());
}

TEST(FilmstripKnob, ArrowKeysStepAndClamp) {
  KnobScene s;
  s.knob->setValue(0.5f);
  s.knob->setNeedsRedraw(false);
  const struct {
    int key;
    int modifiers;
    float expected;
  } steps[] = {
      {platform::kKeyUp, 0, 0.6f},
      {platform::kKeyRight, 0, 0.7f},
      {platform::kKeyLeft, 0, 0.6f},
      {platform::kKeyDown, platform::kShiftKey, 0.59f},
  };
  for (const auto& st : steps) {
    EXPECT_EQ(s.knob->keyDown({0, st.key, st.modifiers}), 1);
    EXPECT_NEAR(s.knob->value(), st.expected, 1e-6);
  }
  EXPECT_EQ(s.knob->keyDown({0, platform::kKeyPageUp, 0}), -1);
  EXPECT_EQ(s.knob->keyUp({0, platform::kKeyUp, 0}), -1);
  // Key edits come without a draw context.
  ASSERT_EQ(s.listener.edits.size(), 4u);
  EXPECT_FALSE(s.listener.edits[0].withContext);
}

}  // namespace
