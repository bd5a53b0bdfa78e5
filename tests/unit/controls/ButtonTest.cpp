/*
 * Clicks a toggle and a momentary button in a frame without a real window, then checks the value,
 * the reports to the listener and the pixels shown. ButtonScene sets up frame, artwork and both
 * buttons; a test presses through the frame's window with a list of pointer states that stand for
 * the drag. The listener keeps what it was told, in order, and showsOnly compares a rectangle of
 * the picture with one colour.
 */
#include <gtest/gtest.h>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/MomentaryButton.h"
#include "controls/ToggleButton.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

constexpr kit::Rect kToggleRect{5, 5, 11, 9};        // 6 x 4: half the toggle bitmap
constexpr kit::Rect kMomentaryRect{20, 30, 27, 35};  // 7 x 5: one image

struct ButtonScene {
  ButtonScene() : f({0, 0, 48, 64}, &listener) {
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    kit::KitBitmap* toggleArt = new kit::KitBitmap(fixture::kToggle);
    kit::KitBitmap* momentaryArt = new kit::KitBitmap(fixture::kMomentary);
    f.frame.setBackgroundBitmap(background);
    toggle = new kit::ToggleButton(kToggleRect, &listener, 22, toggleArt);
    // Tag 9, images 5 rows high, the first one starting 2 rows down in the artwork.
    momentary = new kit::MomentaryButton(kMomentaryRect, &listener, 9, 5, momentaryArt, {0, 2});
    f.frame.addControl(toggle);
    f.frame.addControl(momentary);
    // The creator's references are given up only after the frame and the buttons have taken
    // theirs; the bitmaps are still needed by the paint that follows.
    background->release();
    toggleArt->release();
    momentaryArt->release();
    f.frame.paint();
  }

  // Every pixel of the rectangle is `colour`, except those listed as showing the background.
  bool showsOnly(const kit::Rect& r, std::uint32_t colour,
                 std::vector<kit::Point> background = {}) {
    // Right and bottom are outside the rectangle: {5, 5, 11, 9} covers x 5 to 10 and y 5 to 8, 24
    // pixels in all.
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        bool bg = false;
        for (const kit::Point& p : background) bg = bg || (p.x == x && p.y == y);
        if (kittest::shown(f, x, y) != (bg ? fixture::backgroundPixel(x, y) : colour)) return false;
      }
    }
    return true;
  }

  // Declared before the frame, which is given its address, so it is built first and destroyed
  // last.
  RecordingListener listener;
  HeadlessFrame f;
  kit::ToggleButton* toggle;
  kit::MomentaryButton* momentary;
};

TEST(ToggleButton, ShowsTheUpperHalfForZeroAndTheLowerOtherwise) {
  ButtonScene s;
  // Opaque: the white corner pixels are drawn white.
  EXPECT_TRUE(s.showsOnly({6, 5, 11, 9}, fixture::kToggleOff)) << kittest::savePicture(s.f, "off");
  EXPECT_EQ(kittest::shown(s.f, 5, 5), fixture::kWhite);
  s.toggle->setTransparent(true);
  // Only exactly 0 shows the upper half; a small or negative value counts as on.
  for (float v : {1.0f, 0.3f, -2.0f}) {
    s.toggle->setValue(v);
    s.f.frame.paint();  // the background first, so the white pixel shows it
    // Pixel (10, 8) is column 5, row 3 of the button. In the lower half that is row 3 + 4 = 7 of
    // the bitmap, its white corner, which now lets the background through.
    EXPECT_TRUE(s.showsOnly(kToggleRect, fixture::kToggleOn, {{10, 8}}))
        << v << kittest::savePicture(s.f, "on");
  }
}

TEST(ToggleButton, ClickFlipsWhatItShowsAndAlwaysTellsTheListener) {
  // A click turns 0 into 1 and anything else into 0, even values outside 0 to 1. Shift and Control
  // make no difference.
  const struct {
    float before;
    int modifiers;
    float after;
  } cases[] = {
      {0.0f, 0, 1.0f},
      {0.7f, 0, 0.0f},
      {0.3f, 0, 0.0f},
      {-0.5f, 0, 0.0f},
      {1.0f, 0, 0.0f},
      {1.5f, 0, 0.0f},
      {0.0f, platform::kShiftKey | platform::kControlKey, 1.0f},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    s.toggle->setValue(c.before);
    // Records the starting value as drawn, as if the button had been on screen with it before the
    // click.
    s.toggle->setNeedsRedraw(false);
    s.f.window().press(at(7, 6, platform::kLeftButton, c.modifiers));
    EXPECT_EQ(s.toggle->value(), c.after) << c.before;
    ASSERT_EQ(s.listener.edits.size(), 1u) << c.before;
    EXPECT_EQ(s.listener.edits[0].tag, 22);
    EXPECT_EQ(s.listener.idlePasses, 1);
  }
  // Told even when the value ends where it was last drawn.
  ButtonScene s;
  // The scene was painted at 0 and the click leads back to 0, so a button that compared with its
  // last drawn value would miss this edit.
  s.toggle->setValue(1.0f);  // drawn at 0
  s.f.window().press(at(7, 6));
  EXPECT_EQ(s.toggle->value(), 0.0f);
  EXPECT_EQ(s.listener.edits.size(), 1u);
  // Other buttons do nothing.
  s.f.window().press(at(7, 6, platform::kRightButton));
  EXPECT_EQ(s.toggle->value(), 0.0f);
  EXPECT_EQ(s.listener.edits.size(), 1u);
}

TEST(MomentaryButton, ShowsTheReleasedOrPressedImage) {
  ButtonScene s;
  EXPECT_TRUE(s.showsOnly(kMomentaryRect, fixture::kMomentaryReleased))
      << kittest::savePicture(s.f, "released");
  s.momentary->setValue(1.0f);
  s.momentary->redrawNow();
  EXPECT_TRUE(s.showsOnly(kMomentaryRect, fixture::kMomentaryPressed))
      << kittest::savePicture(s.f, "pressed");
}

TEST(MomentaryButton, ReportsPressAndReleaseAndEveryCrossingOfItsEdge) {
  const platform::PointerState inside = at(22, 32), outside = at(40, 32);
  // The first report comes with the press, then one for each crossing of the edge, then a last one
  // on release. Going out, staying out and coming back gives 1, 0, 1, 0, since the second pass
  // outside crosses nothing. Released outside, the button reports 0 twice: once for leaving, once
  // for the end. With Shift or a second mouse button it isn't tracked, so 1 and 0 follow at once.
  const struct {
    const char* what;
    platform::PointerState press;
    std::vector<platform::PointerState> passes;
    std::vector<float> reports;
    bool tracked;
  } cases[] = {
      {"plain click", inside, {}, {1, 0}, true},
      {"held still", inside, {inside, inside}, {1, 0}, true},
      {"out and back in", inside, {outside, outside, inside}, {1, 0, 1, 0}, true},
      {"out and released outside", inside, {outside}, {1, 0, 0}, true},
      {"with Shift", at(22, 32, platform::kLeftButton, platform::kShiftKey), {}, {1, 0}, false},
      {"with the right button too",
       at(22, 32, platform::kLeftButton | platform::kRightButton),
       {},
       {1, 0},
       false},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    s.f.window().press(c.press, c.passes);
    EXPECT_EQ(s.listener.values(), c.reports) << c.what;
    EXPECT_EQ(s.momentary->value(), 0.0f) << c.what;
    for (const kittest::Edit& e : s.listener.edits) EXPECT_TRUE(e.withContext) << c.what;
    if (c.tracked) {
      EXPECT_EQ(s.listener.log.front(), "begin 9") << c.what;
      // The last entry is the report made on release, so the end of the gesture stands just before
      // it.
      EXPECT_EQ(s.listener.log[s.listener.log.size() - 2], "end 9")
          << c.what;  // before the final report
      // One idle pass for each pointer state of the drag and one more.
      EXPECT_EQ(s.listener.idlePasses, static_cast<int>(c.passes.size()) + 1) << c.what;
    } else {
      // The outer parentheses keep the macro from taking the comma in the braces as one between
      // its own arguments.
      EXPECT_EQ(s.listener.log, (std::vector<std::string>{"edit 9", "edit 9"})) << c.what;
    }
    EXPECT_TRUE(s.showsOnly(kMomentaryRect, fixture::kMomentaryReleased)) << c.what;
  }
}

TEST(MomentaryButton, PressedDuringTheDragAndReleasedAfterwards) {
  // The picture follows: pressed while the pointer is inside, released after the release.
  struct Watcher : RecordingListener {
    void controlEdited(kit::DrawContext* context, kit::KitControl& control) override {
      RecordingListener::controlEdited(context, control);
      // Looks at the picture from inside the report, which shows that the button redraws before it
      // tells the listener and not some time later.
      pressedShown.push_back(scene->showsOnly(kMomentaryRect, fixture::kMomentaryPressed));
    }
    ButtonScene* scene = nullptr;
    std::vector<bool> pressedShown;
  };
  ButtonScene s;
  Watcher w;
  w.scene = &s;
  // Lies on the same rectangle as the scene's own button but is added later and reports to the
  // watcher, so the press has to reach this one.
  auto* button = new kit::MomentaryButton(kMomentaryRect, &w, 9, 5,
                                          new kit::KitBitmap(fixture::kMomentary), {0, 2});
  button->background()->release();  // the button holds the only reference left
  button->setNeedsRedraw(false);    // drawn released, as the editor sets it up
  s.f.frame.addControl(button);
  s.f.window().press(at(22, 32), {at(40, 32), at(22, 33)});
  // One entry for each report: the press, the pointer leaving, coming back in, and the release.
  EXPECT_EQ(w.pressedShown, (std::vector<bool>{true, false, true, false}));
}

TEST(MomentaryButton, AButtonPressedAtThePressIsReleasedInside) {
  // Starting from 1 (the editor may leave it there), inside means 0 and outside 1.
  ButtonScene s;
  s.momentary->setValue(1.0f);
  s.momentary->setNeedsRedraw(false);
  // The drag swaps the values relative to the start: 0 on the press, 1 outside, 0 back inside. The
  // release then reports 0, not the 1 it started from.
  s.f.window().press(at(22, 32), {at(40, 32), at(22, 32)});
  EXPECT_EQ(s.listener.values(), (std::vector<float>{0, 1, 0, 0}));
  // Other buttons alone do nothing.
  s.listener.edits.clear();
  s.f.window().press(at(22, 32, platform::kRightButton));
  s.f.window().press(at(22, 32, platform::kMiddleButton));
  EXPECT_TRUE(s.listener.edits.empty());
}

}  // namespace
