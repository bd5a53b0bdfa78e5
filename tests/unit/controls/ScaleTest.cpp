// The kit at a scale: layout units to window pixels by edges and back, the offered scale
// nearest to what a host or the system says, presses landing on the control drawn under
// them, drags that feel the same at every scale, and the focus mark of the Clear look.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/FilmstripKnob.h"
#include "controls/Scale.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

TEST(Scale, WindowSizesAndEdgesRoundHalfUp) {
  const struct {
    int percent, width, height;
  } windows[] = {
      {100, 600, 198}, {125, 750, 248}, {150, 900, 297}, {175, 1050, 347}, {200, 1200, 396}};
  for (const auto& w : windows) {
    const kit::Scale s(w.percent);
    EXPECT_EQ(s.rect({0, 0, 600, 198}), (kit::Rect{0, 0, w.width, w.height})) << w.percent;
  }
  // Edges, not sizes: 17-unit columns at a pitch of 19 are 21 or 22 pixels wide at 125 %,
  // and two rectangles that touch in the layout touch at every scale.
  const kit::Scale s125(125);
  EXPECT_EQ(s125.rect({60, 30, 77, 71}), (kit::Rect{75, 38, 96, 89}));
  EXPECT_EQ(s125.rect({79, 30, 96, 71}), (kit::Rect{99, 38, 120, 89}));
  for (int percent : kit::kOfferedScales) {
    const kit::Scale s(percent);
    for (int v = -50; v < 700; ++v) {
      ASSERT_EQ(s.rect({0, 0, v, 10}).right, s.rect({v, 0, v + 9, 10}).left);
      ASSERT_LE(s.edge(v), s.edge(v + 1));
    }
  }
  EXPECT_EQ(kit::Scale(100).edge(-38), -38);
  EXPECT_EQ(kit::Scale(150).edge(-38), -57);
  EXPECT_EQ(kit::Scale(125).edge(-38), -47);  // -47.5 rounds up
}

// Every window pixel maps back to the one layout unit whose scaled span holds it.
TEST(Scale, PixelsMapBackToTheUnitThatHoldsThem) {
  for (int percent : kit::kOfferedScales) {
    const kit::Scale s(percent);
    for (int pixel = -20; pixel < 1300; ++pixel) {
      const int unit = s.toLayout(pixel);
      ASSERT_LE(s.edge(unit), pixel) << percent << " " << pixel;
      ASSERT_GT(s.edge(unit + 1), pixel) << percent << " " << pixel;
    }
    for (int unit = 0; unit < 600; ++unit) ASSERT_EQ(s.toLayout(s.edge(unit)), unit);
  }
}

// What hosts and systems send: any factor, including nonsense, gives an offered scale.
TEST(Scale, NearestOfferedScaleOfAnyFactor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double factor;
    int percent;
  } cases[] = {{1.0, 100},       {1.1, 100},        {1.125, 125}, {1.2, 125},    {1.25, 125},
               {1.4, 150},       {1.5, 150},        {1.74, 175},  {2.0, 200},    {2.5, 200},
               {96 / 96.0, 100}, {144 / 96.0, 150}, {0.0, 100},   {-1.5, 100},   {nan, 100},
               {inf, 100},       {-inf, 100},       {1e300, 200}, {1e-300, 100}, {0.5, 100},
               {12.0, 200}};
  for (const auto& c : cases) EXPECT_EQ(kit::nearestOfferedScale(c.factor), c.percent) << c.factor;
  EXPECT_EQ(kit::Scale(0).percent(), 100);
  EXPECT_EQ(kit::Scale(-300).percent(), 100);
  EXPECT_EQ(kit::Scale(100000).percent(), 200);
}

// A control that records the presses it takes.
class Cell : public kit::KitControl {
 public:
  Cell(const kit::Rect& r, int tag, std::vector<int>& log)
      : KitControl(r, nullptr, tag, nullptr), log_(log) {}
  void draw(kit::DrawContext& context) override {
    context.changed(rect());
    setNeedsRedraw(false);
  }
  void mousePressed(kit::DrawContext&, const platform::PointerState&) override {
    log_.push_back(tag());
  }

 private:
  std::vector<int>& log_;
};

// The editor's step grid at every scale: a press on any pixel of a scaled column, its
// corners included, lands on that column, and maps back into the column's layout rectangle.
TEST(Scale, APressOnAScaledStepLandsOnThatStep) {
  for (int percent : kit::kOfferedScales) {
    SCOPED_TRACE(percent);
    const kit::Scale scale(percent);
    std::vector<int> log;
    HeadlessFrame f(scale.rect({0, 0, 600, 198}));
    f.frame.setScale(scale);
    std::vector<kit::Rect> layoutRects;
    for (int i = 0; i < 48; ++i) {
      const int x = 60 + 19 * (i % 16), y = 30 + 50 * (i / 16);
      layoutRects.push_back({x, y, x + 17, y + 41});
      f.frame.addControl(new Cell(scale.rect(layoutRects.back()), i, log));
    }
    f.frame.paint();
    for (int i = 0; i < 48; ++i) {
      const kit::Rect r = scale.rect(layoutRects[i]);
      const kit::Point points[] = {{r.left, r.top},
                                   {r.right - 1, r.top},
                                   {r.left, r.bottom - 1},
                                   {r.right - 1, r.bottom - 1},
                                   {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
      for (const kit::Point& p : points) {
        log.clear();
        f.window().press(at(p.x, p.y));
        ASSERT_EQ(log, std::vector<int>{i}) << "pixel " << p.x << "," << p.y;
        ASSERT_TRUE(layoutRects[i].contains(f.frame.layoutPoint(p))) << p.x << "," << p.y;
      }
      // Just outside, in the gap beside the column: no step.
      log.clear();
      f.window().press(at(r.right, (r.top + r.bottom) / 2));
      EXPECT_TRUE(log.empty() || log[0] != i);
    }
  }
}

// A knob's linear drag covers its range over 200 pixels at 100 %, and over as many scaled
// pixels at any scale: the hand moves as far.
TEST(Scale, KnobDragFeelsTheSameAtEveryScale) {
  for (int percent : kit::kOfferedScales) {
    SCOPED_TRACE(percent);
    kit::setKnobDragMode(2);
    RecordingListener listener;
    HeadlessFrame f({0, 0, 48, 64}, &listener);
    f.frame.setScale(kit::Scale(percent));
    kit::KitBitmap* strip = new kit::KitBitmap(fixture::kKnobStrip);
    auto* knob = new kit::FilmstripKnob({20, 10, 23, 41}, &listener, 4, 140, 31, strip, {0, 0});
    strip->release();
    f.frame.addControl(knob);
    knob->setValue(0.25f);
    const int up = kit::Scale(percent).length(100);
    f.window().press(at(21, 40), {at(21, 40 - up)});
    EXPECT_NEAR(knob->value(), 0.75f, 1e-5f);
    kit::setKnobDragMode(0);
  }
}

// The Clear look marks the control dragged last with a line just outside it; a press that
// starts no drag takes the mark away; without a focus colour (Classic) nothing is marked.
TEST(KitFrame, FocusMarkFollowsTheControlDraggedLast) {
  for (int percent : {100, 200}) {
    SCOPED_TRACE(percent);
    kit::setKnobDragMode(2);
    RecordingListener listener;
    HeadlessFrame f({0, 0, 48, 64}, &listener);
    const kit::Scale scale(percent);
    f.frame.setScale(scale);
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    kit::KitBitmap* strip = new kit::KitBitmap(fixture::kKnobStrip);
    f.frame.setBackgroundBitmap(background);
    auto* knob = new kit::FilmstripKnob({20, 10, 23, 41}, &listener, 4, 140, 31, strip, {0, 0});
    f.frame.addControl(knob);
    background->release();
    strip->release();
    const kit::Rgb orange{168, 34, 22};
    f.frame.setFocusColour(&orange);
    f.frame.paint();
    const int line = scale.length(1);
    EXPECT_EQ(kittest::shown(f, 19, 20), fixture::backgroundPixel(19, 20));
    f.window().press(at(21, 30), {at(21, 25)});
    EXPECT_EQ(f.frame.editControl(), knob);
    for (int i = 0; i < line; ++i) {
      EXPECT_EQ(kittest::shown(f, 19 - i, 20), orange.word()) << "left edge";
      EXPECT_EQ(kittest::shown(f, 23 + i, 20), orange.word()) << "right edge";
      EXPECT_EQ(kittest::shown(f, 21, 9 - i), orange.word()) << "top edge";
      EXPECT_EQ(kittest::shown(f, 21, 41 + i), orange.word()) << "bottom edge";
    }
    EXPECT_EQ(kittest::shown(f, 19 - line, 20), fixture::backgroundPixel(19 - line, 20));
    f.window().press(at(5, 60));  // on the background
    EXPECT_EQ(f.frame.editControl(), nullptr);
    EXPECT_EQ(kittest::shown(f, 19, 20), fixture::backgroundPixel(19, 20));

    f.frame.setFocusColour(nullptr);
    f.window().press(at(21, 30), {at(21, 25)});
    EXPECT_EQ(f.frame.editControl(), knob);
    EXPECT_EQ(kittest::shown(f, 19, 20), fixture::backgroundPixel(19, 20));
    kit::setKnobDragMode(0);
  }
}

}  // namespace
