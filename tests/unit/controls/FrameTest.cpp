/*
 * Drives a frame inside a headless window and checks paint order, press and key routing,
 * single-control redraws and ownership. Small controls append to a shared log when something
 * reaches them, so comparing the whole log proves both who was called and in what order. Pixels
 * read back from the window then show which control ended up on top. Each test declares its log
 * before the frame, because controls hold a reference to it and may still write while the frame is
 * being destroyed.
 */
#include <gtest/gtest.h>

#include "FixtureArt.h"
#include "KitTestSupport.h"
#include "controls/AboutSplash.h"
#include "controls/MomentaryButton.h"
#include "controls/ToggleButton.h"
#include "controls/ValueDisplay.h"

namespace {

using kittest::at;
using kittest::HeadlessFrame;
using kittest::RecordingListener;

// A control that fills its rectangle with one colour and logs its draws and presses.
class Patch : public kit::KitControl {
 public:
  // The log is kept by reference and the name as a bare pointer, so both must outlive the control;
  // the tests pass string literals as names.
  Patch(const kit::Rect& r, std::uint32_t colour, std::vector<std::string>& log, const char* name)
      : KitControl(r, nullptr, 0, nullptr), colour_(colour), log_(log), name_(name) {}
  // Logging destruction lets a test see that the frame deleted the control, and how many times.
  ~Patch() override { log_.push_back(std::string("destroyed ") + name_); }
  void draw(kit::DrawContext& context) override {
    // The colour is packed as 0xRRGGBB and each cast keeps the low byte, so 0x00bb00 fills with 0,
    // 0xbb, 0.
    context.surface().fill(
        rect(), {static_cast<std::uint8_t>(colour_ >> 16), static_cast<std::uint8_t>(colour_ >> 8),
                 static_cast<std::uint8_t>(colour_)});
    context.changed(rect());
    log_.push_back(std::string("draw ") + name_);
    // Clearing the flag here means a control still flagged afterwards was not drawn.
    setNeedsRedraw(false);
  }
  void mousePressed(kit::DrawContext&, const platform::PointerState&) override {
    log_.push_back(std::string("press ") + name_);
  }

 private:
  std::uint32_t colour_;
  std::vector<std::string>& log_;
  const char* name_;
};

TEST(KitFrame, PaintsBackgroundThenControlsInOrderThenTheModalOnTop) {
  std::vector<std::string> log;
  HeadlessFrame f;
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  f.frame.setBackgroundBitmap(background);
  // Drops the creator's reference; the frame took its own, which keeps the bitmap alive for
  // painting.
  background->release();
  auto* a = new Patch({0, 0, 10, 10}, 0x0000aa, log, "a");
  auto* b = new Patch({5, 5, 15, 15}, 0x00bb00, log, "b");
  auto* c = new Patch({2, 2, 8, 8}, 0xcc0000, log, "c");
  f.frame.addControl(a);
  f.frame.addControl(b);
  f.frame.addControl(c);
  f.frame.paint();
  EXPECT_EQ(log, (std::vector<std::string>{"draw a", "draw b", "draw c"}));
  EXPECT_EQ(kittest::shown(f, 1, 1), 0x0000aau);
  EXPECT_EQ(kittest::shown(f, 9, 9), 0x00bb00u);  // b over a
  EXPECT_EQ(kittest::shown(f, 6, 6), 0xcc0000u);  // c over both
  EXPECT_EQ(kittest::shown(f, 20, 20), fixture::backgroundPixel(20, 20));
  log.clear();
  ASSERT_TRUE(f.frame.setModalControl(a));
  f.window().expose();  // the window lost its contents
  // The modal control is drawn in its normal turn and once more at the end, which is why its
  // colour now covers b and c where they overlap it.
  EXPECT_EQ(log, (std::vector<std::string>{"draw a", "draw b", "draw c", "draw a"}));
  EXPECT_EQ(kittest::shown(f, 6, 6), 0x0000aau);
  EXPECT_EQ(kittest::shown(f, 9, 9), 0x0000aau);
}

TEST(KitFrame, RoutesAPressToTheLastAddedMouseEnabledControlUnderIt) {
  std::vector<std::string> log;
  HeadlessFrame f;
  auto* a = new Patch({0, 0, 10, 10}, 1, log, "a");
  auto* b = new Patch({5, 5, 15, 15}, 2, log, "b");
  auto* c = new Patch({5, 5, 15, 15}, 3, log, "c");
  f.frame.addControl(a);
  f.frame.addControl(b);
  f.frame.addControl(c);
  // c shares b's rectangle and was added later, so without this it would be the one to take the
  // presses there.
  c->setMouseEnabled(false);
  const struct {
    int x, y, buttons;
    const char* taker;
  } cases[] = {
      {1, 1, platform::kLeftButton, "a"},
      {6, 6, platform::kLeftButton, "b"},   // c lies above but takes no presses
      {6, 6, platform::kRightButton, "b"},  // every button is routed
      {6, 6, platform::kMiddleButton, "b"},
      {14, 14, platform::kLeftButton, "b"},  // right and bottom edges are exclusive:
      {15, 15, platform::kLeftButton, nullptr},
      {6, 6, 0, nullptr},  // no button, no press
      {40, 40, platform::kLeftButton, nullptr},
  };
  for (const auto& k : cases) {
    log.clear();
    f.window().press(at(k.x, k.y, k.buttons));
    if (k.taker == nullptr) {
      EXPECT_TRUE(log.empty()) << k.x << "," << k.y;
    } else {
      // Comparing the whole log also proves that no second control received the same press.
      EXPECT_EQ(log, (std::vector<std::string>{std::string("press ") + k.taker}))
          << k.x << "," << k.y;
    }
  }
  // With a modal control, only it takes presses, and only inside its rectangle.
  ASSERT_TRUE(f.frame.setModalControl(c));
  // A second modal control is refused while one is set, and c stays modal.
  EXPECT_FALSE(f.frame.setModalControl(a));
  log.clear();
  f.window().press(at(1, 1));
  // c takes this press although its mouse flag is still off: being modal overrides that flag. The
  // press at 1,1 lies on a and is dropped.
  f.window().press(at(6, 6));
  EXPECT_EQ(log, (std::vector<std::string>{"press c"}));
  EXPECT_TRUE(f.frame.setModalControl(nullptr));
}

TEST(KitFrame, RedrawNowDrawsThatControlAloneAndShowsItAtOnce) {
  std::vector<std::string> log;
  HeadlessFrame f;
  auto* a = new Patch({0, 0, 10, 10}, 0x0000aa, log, "a");
  auto* b = new Patch({5, 5, 15, 15}, 0x00bb00, log, "b");
  f.frame.addControl(a);
  f.frame.addControl(b);
  f.frame.paint();
  log.clear();
  // Both are flagged so that the check on b below can tell a single redraw from a full one.
  a->setNeedsRedraw(true);
  b->setNeedsRedraw(true);
  const int presentsBefore = f.window().presentCount();
  a->redrawNow();
  EXPECT_EQ(log, (std::vector<std::string>{"draw a"}));
  EXPECT_EQ(f.window().presentCount(), presentsBefore + 1);
  EXPECT_EQ(kittest::shown(f, 9, 9), 0x0000aau);  // a now over b
  EXPECT_TRUE(b->needsRedraw());
  // A control outside any frame has nowhere to draw.
  Patch loose({0, 0, 4, 4}, 0, log, "loose");
  log.clear();
  loose.redrawNow();
  EXPECT_TRUE(log.empty());
}

TEST(KitFrame, OwnsItsControlsAndHoldsItsBackground) {
  std::vector<std::string> log;
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  kit::KitBitmap* toggleArt = new kit::KitBitmap(fixture::kToggle);
  {
    HeadlessFrame f;
    f.frame.setBackgroundBitmap(background);
    EXPECT_EQ(background->referenceCount(), 2);
    f.frame.addControl(new Patch({0, 0, 1, 1}, 0, log, "a"));
    f.frame.addControl(new kit::ToggleButton({0, 0, 6, 4}, nullptr, 1, toggleArt));
    f.frame.addControl(new kit::ValueDisplay({0, 0, 6, 4}, background, 0));
    // A null control is ignored, which is why four calls leave three controls.
    f.frame.addControl(nullptr);
    EXPECT_EQ(toggleArt->referenceCount(), 2);
    // One reference each for the creator, the frame and the display.
    EXPECT_EQ(background->referenceCount(), 3);
    // Replacing the background releases the previous one.
    f.frame.setBackgroundBitmap(toggleArt);
    EXPECT_EQ(background->referenceCount(), 2);
    EXPECT_EQ(toggleArt->referenceCount(), 3);
    f.frame.setBackgroundBitmap(background);
    EXPECT_EQ(f.frame.controls().size(), 3u);
  }
  // Nothing was painted, so the single entry means one deletion; the counts of 1 below show the
  // other two controls let go of their bitmaps.
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed a"}));
  EXPECT_EQ(background->referenceCount(), 1);
  EXPECT_EQ(toggleArt->referenceCount(), 1);
  background->release();
  toggleArt->release();
}

TEST(KitFrame, AFrameWithAMissingBackgroundStillPaintsItsControls) {
  std::vector<std::string> log;
  HeadlessFrame f({0, 0, 16, 16});
  kit::KitBitmap* missing = new kit::KitBitmap(fixture::kMissing);
  f.frame.setBackgroundBitmap(missing);
  missing->release();
  f.frame.addControl(new Patch({2, 2, 4, 4}, 0x010101, log, "a"));
  f.frame.paint();
  EXPECT_EQ(log, (std::vector<std::string>{"draw a"}));
  EXPECT_EQ(kittest::shown(f, 3, 3), 0x010101u);
  // Outside the control nothing was painted, so the pixel stays 0; the control's colour is
  // non-zero to differ from it.
  EXPECT_EQ(kittest::shown(f, 8, 8), 0u);
}

TEST(KitFrame, KeysGoToTheEditControlThenTheModalThenFromTheLastAdded) {
  // Controls that take one key each and log who was asked.
  struct KeyTaker : kit::KitControl {
    KeyTaker(int key, std::vector<int>& asked, int name)
        : KitControl({0, 0, 1, 1}, nullptr, name, nullptr), key_(key), asked_(asked) {}
    void draw(kit::DrawContext&) override { setNeedsRedraw(false); }
    int keyDown(const platform::KeyEvent& k) override {
      asked_.push_back(tag());
      // Returning -1 passes the key on to the next control; any other answer ends the search.
      return k.key == key_ ? tag() : -1;
    }
    int key_;
    std::vector<int>& asked_;
  };
  std::vector<int> asked;
  HeadlessFrame f;
  auto* first = new KeyTaker(1, asked, 10);
  auto* second = new KeyTaker(2, asked, 20);
  auto* third = new KeyTaker(3, asked, 30);
  f.frame.addControl(first);
  f.frame.addControl(second);
  f.frame.addControl(third);
  EXPECT_EQ(f.frame.keyDown({0, 1, 0}), 10);
  EXPECT_EQ(asked, (std::vector<int>{30, 20, 10}));
  asked.clear();
  f.frame.setEditControl(first);
  f.frame.setModalControl(second);
  EXPECT_EQ(f.frame.keyDown({0, 3, 0}), 30);
  // The edit control and the modal both decline key 3, then the search starts from the last added
  // and stops at once.
  EXPECT_EQ(asked, (std::vector<int>{10, 20, 30}));
  asked.clear();
  EXPECT_EQ(f.window().key({0, 9, 0}), -1);  // through the window, as the headless host sends it
  // The final pass does not skip controls already asked, so 20 and 10 appear twice when nobody
  // takes the key.
  EXPECT_EQ(asked, (std::vector<int>{10, 20, 30, 20, 10}));
  EXPECT_EQ(f.window().key({0, 1, 0}, false), -1);  // releases are never taken
}

}  // namespace
