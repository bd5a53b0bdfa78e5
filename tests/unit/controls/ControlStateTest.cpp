/*
 * Checks the state the controls have in common: their defaults, when they ask for a redraw, and
 * what drawing does to the value. Most of it needs no frame, listener or artwork; controls are
 * built alone and drawn through a context on a small surface. The tests turn on two numbers, the
 * value and the value last drawn: setValue changes the first, and drawing or setNeedsRedraw(false)
 * brings the second level with it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/FilmstripKnob.h"
#include "controls/MomentaryButton.h"
#include "controls/StepSlider.h"
#include "controls/ToggleButton.h"
#include "controls/ValueDisplay.h"

namespace {

using kittest::HeadlessFrame;

TEST(ControlState, StartsWithTheKitDefaults) {
  kit::ToggleButton c({0, 0, 4, 4}, nullptr, 7, nullptr);
  EXPECT_EQ(c.value(), 0.0f);
  EXPECT_EQ(c.minimum(), 0.0f);
  EXPECT_EQ(c.maximum(), 1.0f);
  EXPECT_EQ(c.defaultValue(), 0.5f);
  EXPECT_FLOAT_EQ(c.keyIncrement(), 0.1f);
  EXPECT_FALSE(c.transparent());
  EXPECT_TRUE(c.mouseEnabled());
  EXPECT_EQ(c.tag(), 7);
  EXPECT_EQ(c.frame(), nullptr);
  kit::ValueDisplay d({0, 0, 4, 4}, nullptr, 0);
  EXPECT_EQ(d.tag(), 0);
  EXPECT_EQ(d.listener(), nullptr);
}

TEST(ControlState, NewControlNeedsItsFirstDrawEvenAtZero) {
  kit::ToggleButton c({0, 0, 4, 4}, nullptr, 1, nullptr);
  EXPECT_TRUE(c.needsRedraw());  // last drawn value starts at 1
  // Setting the value to the 1 assumed as last drawn is enough to clear the need, though nothing
  // has been drawn yet.
  c.setValue(1.0f);
  EXPECT_FALSE(c.needsRedraw());
  c.setValue(0.0f);
  EXPECT_TRUE(c.needsRedraw());
  c.setNeedsRedraw(false);  // records 0 as drawn
  EXPECT_FALSE(c.needsRedraw());
  // The value is still the 0 recorded as drawn, so the request alone has to make the control due
  // for drawing, without a change of value.
  c.setNeedsRedraw(true);
  EXPECT_TRUE(c.needsRedraw());
  c.setNeedsRedraw(false);
  EXPECT_FALSE(c.needsRedraw());
}

TEST(ControlState, EveryKindEndsItsDrawWithNoRedrawNeeded) {
  HeadlessFrame f;
  kit::KitBitmap* strip = new kit::KitBitmap(fixture::kKnobStrip);
  kit::KitBitmap* handle = new kit::KitBitmap(fixture::kSliderHandle);
  std::unique_ptr<kit::KitControl> controls[] = {
      std::make_unique<kit::FilmstripKnob>(kit::Rect{0, 0, 3, 31}, nullptr, 0, 140, 31, strip,
                                           kit::Point{}),
      std::make_unique<kit::StepSlider>(kit::Rect{0, 0, 5, 41}, nullptr, 0, 0, 41, handle, nullptr,
                                        kit::Point{}, 0x40),
      std::make_unique<kit::ToggleButton>(kit::Rect{0, 0, 4, 4}, nullptr, 0, nullptr),
      std::make_unique<kit::MomentaryButton>(kit::Rect{0, 0, 4, 4}, nullptr, 0, 2, nullptr,
                                             kit::Point{}),
      std::make_unique<kit::ValueDisplay>(kit::Rect{0, 0, 4, 4}, nullptr, 0),
  };
  // Safe to let go only now that the knob and the slider have been built with them and hold their
  // own references.
  strip->release();
  handle->release();
  kit::PixelSurface surface(48, 64);
  kit::DrawContext context(surface, nullptr);
  for (auto& c : controls) {
    c->setValue(0.25f);
    // Asked for outright, so that drawIfNeeded has to draw whatever each kind takes as its last
    // drawn value.
    c->setNeedsRedraw(true);
    ASSERT_TRUE(c->needsRedraw());
    c->drawIfNeeded(context);
    EXPECT_FALSE(c->needsRedraw());
  }
}

TEST(ControlState, SetValueStoresWithoutClampingAndDrawsClampOnlyWhereTheyShould) {
  kit::MomentaryButton m({0, 0, 4, 4}, nullptr, 0, 2, nullptr, kit::Point{});
  m.setValue(3.0f);
  EXPECT_EQ(m.value(), 3.0f);
  kit::PixelSurface surface(8, 8);
  kit::DrawContext context(surface, nullptr);
  m.draw(context);  // a momentary button clamps before it draws
  // The clamped value is written back to the control, not just used for the picture: 3 becomes 1
  // and, below, -2 becomes 0. This happens even without a bitmap to draw.
  EXPECT_EQ(m.value(), 1.0f);
  m.setValue(-2.0f);
  m.draw(context);
  EXPECT_EQ(m.value(), 0.0f);
  kit::ToggleButton t({0, 0, 4, 4}, nullptr, 0, nullptr);
  t.setValue(3.0f);
  t.draw(context);
  // A toggle only tells 0 from everything else, so it can draw 3 as it is and leaves the value
  // untouched.
  EXPECT_EQ(t.value(), 3.0f);
}

}  // namespace
