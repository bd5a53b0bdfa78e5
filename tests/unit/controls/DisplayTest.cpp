#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/AboutSplash.h"
#include "controls/FilmstripKnob.h"
#include "controls/KitFonts.h"
#include "controls/TextDrawing.h"
#include "controls/ValueDisplay.h"
#include "model/ValueFormatters.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

constexpr kit::Rgb kText{91, 101, 96};
constexpr kit::Rgb kFill{156, 176, 166};
constexpr kit::Rect kDisplayRect{4, 40, 44, 47};  // 40 x 7, like the editor's

// formatText fills the caller's buffer, which has to hold kDisplayTextCapacity characters. The
// returned string is a copy up to the terminator, so it outlives the local array.
std::string textOf(const kit::ValueDisplay& d) {
  char text[kit::kDisplayTextCapacity];
  d.formatText(text);
  return text;
}

TEST(ValueDisplay, WritesTheFormattersTextOrTwoDecimals) {
  kit::ValueDisplay d(kDisplayRect, nullptr, 0);
  // The float nearest 12.345 is about 12.3450003, slightly above the tie, so two decimals give
  // 12.35. Infinities and NaN come out as words.
  const struct {
    float value;
    const char* text;
  } plain[] = {{0.5f, "0.50"},     {0.0f, "0.00"},    {1.0f, "1.00"},      {-0.25f, "-0.25"},
               {12.345f, "12.35"}, {INFINITY, "inf"}, {-INFINITY, "-inf"}, {NAN, "nan"}};
  for (const auto& c : plain) {
    d.setValue(c.value);
    EXPECT_EQ(textOf(d), c.text) << c.value;
  }
  d.setFormatter(gw::formatRatio);
  d.setValue(0.25f);
  EXPECT_EQ(textOf(d), "25:75");
  // The new formatter replaces the ratio one. A NaN, spelled "nan" without a formatter, gives
  // empty text here.
  d.setFormatter(gw::formatFilterType);
  d.setValue(NAN);
  EXPECT_EQ(textOf(d), "");
}

// A display on the fixture background, copying the background region at (8, 30).
struct DisplayScene {
  DisplayScene() : f({0, 0, 48, 64}) {
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    f.frame.setBackgroundBitmap(background);
    display = new kit::ValueDisplay(kDisplayRect, background, 0);
    display->setFontId(6);
    display->setTextColour(kText);
    display->setTextAlignment(0);
    // The offset differs from the display's own position on purpose. The display's first pixel (4,
    // 40) must show background pixel (8, 30), which is rgb(40, 120, 200), while the frame's
    // background there is rgb(20, 160, 200). A display that drew no background of its own would
    // therefore be noticed.
    display->setBackgroundOffset({8, 30});
    display->setFormatter(gw::formatMilliseconds);
    f.frame.addControl(display);
    background->release();
  }
  HeadlessFrame f;
  kit::ValueDisplay* display;
};

TEST(ValueDisplay, DrawsTheTextOverTheBackgroundRegion) {
  DisplayScene s;
  s.display->setValue(0.5f);  // "500 ms"
  s.f.frame.paint();
  const kit::FontAtlas& font = kit::kitFont(6);
  const kit::GlyphImage* five = kit::glyphOf(font, '5');
  // The starting limits lie outside the picture, so the first ink pixel replaces them. If no text
  // is drawn they stay as they are and the checks below fail.
  int inkLeft = 1000, inkRight = -1, inkTop = 1000, inkBottom = -1;
  for (int y = kDisplayRect.top; y < kDisplayRect.bottom; ++y) {
    for (int x = kDisplayRect.left; x < kDisplayRect.right; ++x) {
      const std::uint32_t p = kittest::shown(s.f, x, y);
      const std::uint32_t under =
          fixture::backgroundPixel(x - kDisplayRect.left + 8, y - kDisplayRect.top + 30);
      // Background pixels have blue 200 and the text colour has blue 96, so ink can't be mistaken
      // for background. Whatever isn't background must be exactly the text colour, which rules out
      // blended edges.
      if (p == under) continue;
      ASSERT_EQ(p, kText.word()) << x << "," << y << "; " << kittest::savePicture(s.f, "display");
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x);
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y);
    }
  }
  // Left-aligned one pixel in; the digits fill the display's seven rows.
  EXPECT_EQ(inkLeft, kDisplayRect.left + 1 + five->left);
  // The pen starts one pixel in. Adding the text width puts it behind the final 's'; taking off
  // that glyph's advance brings it back to where the 's' begins, and left + width - 1 reaches its
  // last ink column.
  EXPECT_EQ(inkRight, kDisplayRect.left + 1 + kit::textWidth(font, "500 ms") -
                          kit::glyphOf(font, 's')->advance + kit::glyphOf(font, 's')->left +
                          kit::glyphOf(font, 's')->width - 1);
  EXPECT_EQ(inkTop, kDisplayRect.top);
  EXPECT_EQ(inkBottom, kDisplayRect.bottom - 1);
  // Outside the display, the frame's background.
  EXPECT_EQ(kittest::shown(s.f, 3, 40), fixture::backgroundPixel(3, 40));
  // Column 44 is the exclusive right edge, so it already belongs to the frame.
  EXPECT_EQ(kittest::shown(s.f, 44, 46), fixture::backgroundPixel(44, 46));
}

TEST(ValueDisplay, WithoutBackgroundFillsAndOutlines) {
  HeadlessFrame f;
  auto* d = new kit::ValueDisplay({2, 2, 30, 14}, nullptr, 0);
  d->setFillColour(kFill);
  d->setBorderColour({1, 2, 3});
  d->setTextColour(kText);
  d->setFontId(6);
  d->setFormatter(gw::formatPercent);
  d->setValue(1.0f);  // "100%", centred by default
  f.frame.addControl(d);
  f.frame.paint();
  // The one-pixel outline takes columns 2 and 29 and rows 2 and 13, leaving 3 to 28 and 3 to 12.
  // Collecting the colours in a set shows that fill and text are both present and that nothing
  // else, such as a stray border pixel, got inside.
  std::set<std::uint32_t> inside;
  for (int y = 3; y < 13; ++y) {
    for (int x = 3; x < 29; ++x) inside.insert(kittest::shown(f, x, y));
  }
  EXPECT_EQ(inside, (std::set<std::uint32_t>{kFill.word(), kText.word()}));
  for (int x = 2; x < 30; ++x) {
    EXPECT_EQ(kittest::shown(f, x, 2), 0x010203u);
    EXPECT_EQ(kittest::shown(f, x, 13), 0x010203u);
  }
  EXPECT_EQ(kittest::shown(f, 2, 7), 0x010203u);
  EXPECT_EQ(kittest::shown(f, 29, 7), 0x010203u);
}

TEST(ValueDisplay, TakesPressesAndDoesNothing) {
  DisplayScene s;
  RecordingListener l;
  auto* knob = new kit::FilmstripKnob(kDisplayRect, &l, 1, 140, 31, nullptr, {});
  s.f.frame.addControl(knob);
  s.f.frame.addControl(new kit::ValueDisplay(kDisplayRect, nullptr, 0));  // over the knob
  // Ctrl+click would set the knob to its default 0.5. Its value staying 0 shows that the display
  // on top took the press.
  s.f.window().press(at(10, 42, platform::kLeftButton, platform::kControlKey));
  EXPECT_EQ(knob->value(), 0.0f);
  EXPECT_TRUE(l.edits.empty());
}

// The about panel: a click area over the frame, the picture over a larger rectangle.
constexpr kit::Rect kClickRect{30, 50, 40, 60};
// Shares no pixel with the click area, so a press in one is always outside the other.
constexpr kit::Rect kSplashRect{10, 20, 30, 32};  // 20 x 12, the splash bitmap's size

struct SplashScene {
  SplashScene() : f({0, 0, 48, 64}, &listener) {
    kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
    kit::KitBitmap* strip = new kit::KitBitmap(fixture::kKnobStrip);
    kit::KitBitmap* art = new kit::KitBitmap(fixture::kSplash);
    f.frame.setBackgroundBitmap(background);
    // The knob covers columns 12 to 14 and rows 22 to 52. Its upper part lies under the splash
    // rectangle and its lower part sticks out below, which lets the tests press it both inside and
    // outside the open splash.
    knob = new kit::FilmstripKnob({12, 22, 15, 53}, &listener, 3, 140, 31, strip, {0, 0});
    f.frame.addControl(knob);
    splash = new kit::AboutSplash(kClickRect, &listener, 12, art, kSplashRect, {0, 0});
    f.frame.addControl(splash);
    background->release();
    strip->release();
    art->release();
    kit::setKnobDragMode(2);
    f.frame.paint();
  }
  // The mode would otherwise carry over into later tests. The destructor also runs when an ASSERT
  // leaves the test early.
  ~SplashScene() { kit::setKnobDragMode(0); }

  // One differing pixel is enough to answer false. Splash pixels have blue 0 and background pixels
  // blue 200, so the two never match by chance.
  bool splashShown() {
    for (int y = kSplashRect.top; y < kSplashRect.bottom; ++y) {
      for (int x = kSplashRect.left; x < kSplashRect.right; ++x) {
        if (kittest::shown(f, x, y) !=
            fixture::splashPixel(x - kSplashRect.left, y - kSplashRect.top))
          return false;
      }
    }
    return true;
  }

  // Declared before f so that it is constructed first and destroyed last; the frame and the
  // controls are given its address.
  RecordingListener listener;
  HeadlessFrame f;
  kit::FilmstripKnob* knob;
  kit::AboutSplash* splash;
};

TEST(AboutSplash, OpensOverItsDisplayRectangleAndSwallowsPresses) {
  SplashScene s;
  EXPECT_FALSE(s.splashShown());
  EXPECT_EQ(kittest::shown(s.f, 35, 55),
            fixture::backgroundPixel(35, 55));  // closed: draws nothing
  s.f.window().press(at(35, 55));
  EXPECT_EQ(s.splash->value(), 1.0f);
  EXPECT_EQ(s.f.frame.modalControl(), s.splash);
  // Opening also exchanges the control's rectangle. Presses are routed by rectangle, so the click
  // area stops reacting until the splash closes.
  EXPECT_TRUE(s.splash->rect() == kSplashRect);
  EXPECT_TRUE(s.splashShown()) << kittest::savePicture(s.f, "open");
  ASSERT_EQ(s.listener.edits.size(), 1u);
  EXPECT_EQ(s.listener.edits[0].tag, 12);
  EXPECT_EQ(s.listener.edits[0].value, 1.0f);

  // A press outside the display rectangle, even on the click area, does nothing.
  s.f.window().press(at(35, 55));
  // Row 45 is within the knob but below the splash's bottom edge at 32. Without the modal control
  // this Ctrl+click would give the knob 0.5.
  s.f.window().press(
      at(13, 45, platform::kLeftButton, platform::kControlKey));  // on the knob, outside
  EXPECT_EQ(s.splash->value(), 1.0f);
  EXPECT_EQ(s.knob->value(), 0.0f);
  EXPECT_EQ(s.listener.edits.size(), 1u);
  // A full repaint keeps the splash on top of everything.
  s.f.frame.paint();
  EXPECT_TRUE(s.splashShown());

  // A Ctrl+click on the knob's position inside the display rectangle closes the splash and
  // leaves the knob alone.
  s.f.window().press(at(13, 25, platform::kLeftButton, platform::kControlKey));
  EXPECT_EQ(s.splash->value(), 0.0f);
  EXPECT_EQ(s.knob->value(), 0.0f);
  EXPECT_EQ(s.f.frame.modalControl(), nullptr);
  EXPECT_TRUE(s.splash->rect() == kClickRect);
  ASSERT_EQ(s.listener.edits.size(), 2u);
  EXPECT_EQ(s.listener.edits[1].value, 0.0f);
  // The whole frame was painted again: the background where the splash was.
  for (int y = kSplashRect.top; y < kSplashRect.bottom; ++y) {
    for (int x = kSplashRect.left; x < kSplashRect.right; ++x) {
      // The knob's own pixels are not background, so its three columns are left out over the full
      // height.
      if (x >= 12 && x < 15) continue;  // the knob
      ASSERT_EQ(kittest::shown(s.f, x, y), fixture::backgroundPixel(x, y)) << x << "," << y;
    }
  }
  // Closed again, the knob takes presses.
  s.f.window().press(at(13, 25, platform::kLeftButton, platform::kControlKey));
  // The same press that closed the splash now gives the default 0.5, which shows that the earlier
  // 0 was due to the splash and not to a press that missed the knob.
  EXPECT_EQ(s.knob->value(), 0.5f);
}

TEST(AboutSplash, DoesNotOpenOverAnotherModalControl) {
  SplashScene s;
  auto* other = new kit::AboutSplash({0, 0, 5, 5}, &s.listener, 13, nullptr, {0, 0, 5, 5}, {0, 0});
  s.f.frame.addControl(other);
  ASSERT_TRUE(s.f.frame.setModalControl(other));
  // The other modal control alone takes presses, so the splash is reached directly.
  kit::PixelSurface surface(48, 64);
  kit::DrawContext context(surface, nullptr);
  // Calling the control directly skips the frame's routing. The frame refuses a second modal
  // control, and the splash must then keep its click rectangle and report no edit.
  s.splash->mousePressed(context, at(35, 55));
  EXPECT_EQ(s.f.frame.modalControl(), other);
  EXPECT_TRUE(s.splash->rect() == kClickRect);
  EXPECT_TRUE(s.listener.edits.empty());
}

}  // namespace

namespace {

// Choices on the open splash: drawn over its picture, the chosen one outlined; a press on
// one keeps the splash open and names it, a press beside them closes the splash.
TEST(AboutSplash, ChoicesStayOpenAndNameThePressedOne) {
  SplashScene s;
  const kit::Rgb ink{1, 2, 3};
  s.splash->setChoices({{{11, 21, 19, 31}, "A", false}, {{20, 21, 29, 31}, "B", true}},
                       kit::kitFont(6), ink, 1);
  s.f.window().press(at(35, 55));  // opens
  ASSERT_EQ(s.f.frame.modalControl(), s.splash);
  EXPECT_EQ(s.splash->takenChoice(), -1);
  // The chosen box is outlined, the other not; each label is drawn in its box.
  EXPECT_EQ(kittest::shown(s.f, 20, 21), ink.word());
  EXPECT_EQ(kittest::shown(s.f, 28, 30), ink.word());
  EXPECT_EQ(kittest::shown(s.f, 11, 21), fixture::splashPixel(1, 1));
  int inkInA = 0;
  for (int y = 22; y < 30; ++y)
    for (int x = 12; x < 18; ++x) inkInA += kittest::shown(s.f, x, y) == ink.word();
  EXPECT_GT(inkInA, 3) << "label A not drawn";

  s.f.window().press(at(13, 25));  // on A
  EXPECT_EQ(s.splash->takenChoice(), 0);
  EXPECT_EQ(s.f.frame.modalControl(), s.splash);
  EXPECT_EQ(s.splash->value(), 1.0f);
  ASSERT_EQ(s.listener.edits.size(), 2u);
  EXPECT_EQ(s.listener.edits[1].tag, 12);
  s.splash->setChosen(0, true);
  s.splash->setChosen(1, false);
  s.splash->setChosen(7, true);  // no such choice: nothing
  s.splash->redrawNow();
  EXPECT_EQ(kittest::shown(s.f, 11, 21), ink.word());
  EXPECT_EQ(kittest::shown(s.f, 28, 30), fixture::splashPixel(18, 10));

  s.f.window().press(at(25, 31));  // inside the splash, just below the choices
  EXPECT_EQ(s.splash->takenChoice(), -1);
  EXPECT_EQ(s.f.frame.modalControl(), nullptr);
  EXPECT_EQ(s.splash->value(), 0.0f);
}

}  // namespace
