// Every look at every scale, drawn by the artwork's own code in this process: each bitmap
// has the size its controls need at that scale, the pictures are drawn for the size and not
// enlarged, and the Clear look reaches its contrast figures, measured on the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "controls/KitFonts.h"
#include "controls/PixelSurface.h"
#include "controls/TextDrawing.h"
#include "editor/EditorLayout.h"
#include "editor/EditorLooks.h"
#include "platform/PngDecoder.h"
#include "tests/artwork/BmpImage.h"
#include "tools/artwork/Artwork.h"

namespace artworktest {
namespace {

using artwork::Art;
using artwork::Canvas;
using artwork::Look;
namespace lay = gw::layout;

// Relative luminance and contrast ratio of two colours, as accessibility guidelines define
// them for sRGB.
double luminance(artwork::Rgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(artwork::Rgb a, artwork::Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

artwork::Rect rectOf(kit::Rect r) { return {r.left, r.top, r.right, r.bottom}; }

const std::map<int, Canvas>& bitmapsOf(const Art& art) {
  static std::map<std::string, std::map<int, Canvas>> cache;
  auto found = cache.find(art.name());
  if (found == cache.end()) found = cache.emplace(art.name(), artwork::drawAllBitmaps(art)).first;
  return found->second;
}

std::string nameOf(const testing::TestParamInfo<Art>& info) {
  std::string n = info.param.name();
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
}

class EverySet : public testing::TestWithParam<Art> {};
INSTANTIATE_TEST_SUITE_P(Artwork, EverySet, testing::ValuesIn(artwork::allArtSets()), nameOf);

// The window sizes of the offered scales, and every bitmap as large as its controls need
// it: the strip's frames as wide as a knob, no button image larger than a button showing
// it, every step bar as narrow as the narrowest column and tall enough for every travel.
TEST_P(EverySet, EveryBitmapHasTheSizeItsControlsNeed) {
  const Art art = GetParam();
  const auto& b = bitmapsOf(art);
  const struct {
    int percent, width, height;
  } windows[] = {
      {100, 600, 198}, {125, 750, 248}, {150, 900, 297}, {175, 1050, 347}, {200, 1200, 396}};
  for (const auto& w : windows)
    if (w.percent == art.scale.percent()) {
      EXPECT_EQ(b.at(lay::kBackgroundBitmap).width(), w.width);
      EXPECT_EQ(b.at(lay::kBackgroundBitmap).height(), w.height);
    }
  const Canvas& strip = b.at(lay::kKnobStripBitmap);
  EXPECT_EQ(strip.height(), strip.width() * lay::kKnobFrames);
  for (const kit::Rect& r : lay::kKnobRects) {
    const kit::Rect s = art.scale.rect(r);
    EXPECT_LE(std::abs(s.width() - strip.width()), 1);
    EXPECT_LE(std::abs(s.height() - strip.width()), 1);
  }
  const kit::Rect panel = art.scale.rect(lay::kAboutDisplayRect);
  EXPECT_EQ(b.at(lay::kAboutBitmap).width(), panel.width());
  EXPECT_EQ(b.at(lay::kAboutBitmap).height(), panel.height());
  for (const lay::MomentaryButtonSpec& m : lay::kMomentaryButtons) {
    const kit::Rect s = art.scale.rect(m.rect);
    const Canvas& image = b.at(m.bitmap);
    EXPECT_LE(image.width(), s.width()) << m.bitmap;
    EXPECT_GE(image.width(), s.width() - 1) << m.bitmap;
    EXPECT_LE(image.height() / 2, s.height()) << m.bitmap;
  }
  for (int i = 0; i < lay::kStepSliderCount; ++i) {
    const kit::Rect s = art.scale.rect(lay::stepSliderRect(i));
    for (int id : {lay::kOddStepBarBitmap, lay::kEvenStepBarBitmap, lay::kPlayingStepBarBitmap}) {
      const Canvas& bar = b.at(id);
      const int clear = (bar.height() - 3) / 2;
      EXPECT_EQ(bar.height() % 2, 1);
      EXPECT_LE(bar.width(), s.width()) << "step " << i;
      EXPECT_GE(bar.width(), s.width() - 1) << "step " << i;
      // At the value 1 the bar's rows below its top line reach the slider's bottom.
      EXPECT_GE(bar.height() - clear, s.height()) << "step " << i;
    }
  }
}

// Every display copies the same corner of the background under its text, and every step
// slider repaints the background under itself: those parts must be plain panel and whole
// wells where the kit's scaled rectangles put them.
TEST_P(EverySet, DisplayGroundAndWellsLieWhereTheControlsAre) {
  const Art art = GetParam();
  const Canvas& bg = bitmapsOf(art).at(lay::kBackgroundBitmap);
  const artwork::Rect ground = rectOf(art.scale.rect(lay::kDisplayBackgroundRect));
  const artwork::Rgb panel = art.colours().panel;
  for (int y = ground.top; y < ground.bottom; ++y)
    for (int x = ground.left; x < ground.right; ++x) ASSERT_EQ(bg.at(x, y), panel) << x << "," << y;
  const artwork::Rgb well = art.colours().well;
  for (int i = 0; i < lay::kStepSliderCount; ++i) {
    const artwork::Rect r = rectOf(art.scale.rect(lay::stepSliderRect(i)));
    const int line = art.line();
    for (int y = r.top + line; y < r.bottom; ++y)
      for (int x = r.left + line; x < r.right; ++x)
        ASSERT_EQ(bg.at(x, y), well) << "step " << i << " at " << x << "," << y;
    EXPECT_FALSE(bg.at(r.left - 1, r.top + r.height() / 2) == well) << "step " << i;
    EXPECT_FALSE(bg.at(r.right + line, r.top + r.height() / 2) == well) << "step " << i;
  }
}

// The plug-in's own PNG decoder reads every committed file of every set but the 100 %
// Classic one (BMP files) back into exactly the pixels the artwork draws.
TEST_P(EverySet, CommittedFilesDecodeToTheDrawnPixels) {
  const Art art = GetParam();
  if (art.unscaled() && art.look == Look::classic) return;
  for (const artwork::BitmapResource& r : artwork::bitmapResources()) {
    SCOPED_TRACE(r.name);
    const std::vector<std::uint8_t> bytes =
        readFile(std::string(GW_COMMITTED_SETS) + "/" + art.name() + "/" + r.name + ".png");
    platform::BitmapPixels decoded;
    ASSERT_TRUE(platform::decodePng(bytes.data(), bytes.size(), decoded));
    const Canvas& drawn = bitmapsOf(art).at(r.id);
    ASSERT_EQ(decoded.width, drawn.width());
    ASSERT_EQ(decoded.height, drawn.height());
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        const artwork::Rgb c = drawn.at(x, y);
        const std::uint32_t expected = kit::Rgb{c.r, c.g, c.b}.word();
        ASSERT_EQ(decoded.pixels[static_cast<std::size_t>(y) * drawn.width() + x], expected)
            << x << "," << y;
      }
  }
}

// Share of the 2 × 2 blocks (aligned on even pixels) inside `area` that are not one colour.
// A picture enlarged by doubling its pixels has none.
double mixedBlockShare(const Canvas& c, const artwork::Rect& area) {
  int blocks = 0, mixed = 0;
  for (int y = area.top & ~1; y + 1 < area.bottom; y += 2)
    for (int x = area.left & ~1; x + 1 < area.right; x += 2) {
      const artwork::Rgb p = c.at(x, y);
      ++blocks;
      if (!(c.at(x + 1, y) == p && c.at(x, y + 1) == p && c.at(x + 1, y + 1) == p)) ++mixed;
    }
  return blocks ? double(mixed) / blocks : 0.0;
}

// At 200 % the knobs, the captions and the badges are drawn for the size: a good share of
// their 2 × 2 blocks holds more than one colour, where a doubled 100 % picture holds one.
TEST(ArtworkAt200, IsDrawnForTheSizeNotDoubled) {
  for (Look look : {Look::classic, Look::clear}) {
    SCOPED_TRACE(gw::lookName(look));
    const Art art{kit::Scale(200), look};
    const auto& b = bitmapsOf(art);
    const Canvas& strip = b.at(lay::kKnobStripBitmap);
    for (int frame : {0, 69, 139}) {
      const int size = strip.width();
      // The knob's edge ring and pointer: anti-aliased afresh at 200 %.
      EXPECT_GT(mixedBlockShare(strip, {0, frame * size, size, (frame + 1) * size}), 0.15)
          << "knob frame " << frame;
    }
    const Canvas& bg = b.at(lay::kBackgroundBitmap);
    // The VOLUMES heading above the first band, and the question mark's badge.
    const kit::Rect firstStep = art.scale.rect(lay::stepSliderRect(0));
    const kit::Rect fill = art.scale.rect(lay::kMomentaryButtons[3].rect);
    EXPECT_GT(mixedBlockShare(bg, {fill.left, firstStep.top - 16, fill.left + 70, firstStep.top}),
              0.05)
        << "heading";
    EXPECT_GT(mixedBlockShare(bg, rectOf(art.scale.rect(lay::kAboutClickRect))), 0.2) << "badge";
    const Canvas& clear = b.at(lay::kClearBitmap);
    EXPECT_GT(mixedBlockShare(clear, {4, 4, clear.width() - 4, clear.height() / 2 - 4}), 0.05)
        << "button caption";
  }
}

// The figures a reader of the Clear look relies on, measured on the drawn pixels at every
// scale: value text against the display's ground as the kit writes it, every step bar
// against its empty well, the playing column's bar against the other columns' bars, the
// focus mark against the panel and the metal. Printed, so a change shows its figures.
struct Figures {
  double text = 1e9, barWell = 1e9, playing = 1e9, focusPanel = 1e9, focusMetal = 1e9;
};

Figures measure(const Art& art) {
  Figures f;
  const auto& b = bitmapsOf(art);
  const Canvas& bg = b.at(lay::kBackgroundBitmap);
  const gw::LookColours colours = gw::lookColours(art.look);
  // A display's text, written by the kit with the look's colour on the copied ground.
  const kit::Rect ground = art.scale.rect(lay::kDisplayBackgroundRect);
  kit::PixelSurface display(ground.width(), ground.height());
  for (int y = 0; y < ground.height(); ++y)
    for (int x = 0; x < ground.width(); ++x) {
      const artwork::Rgb p = bg.at(ground.left + x, ground.top + y);
      display.setPixel(x, y, kit::Rgb{p.r, p.g, p.b}.word());
    }
  const kit::PixelSurface before = display;
  kit::drawText(display, display.bounds(), "25:75 ms", kit::kitFont(lay::kDisplayFontId),
                colours.displayText, kit::kAlignLeft);
  for (int y = 0; y < display.height(); ++y)
    for (int x = 0; x < display.width(); ++x) {
      if (display.pixel(x, y) == before.pixel(x, y)) continue;
      auto rgb = [](std::uint32_t w) {
        return artwork::Rgb{std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
      };
      f.text = std::min(f.text, contrast(rgb(display.pixel(x, y)), rgb(before.pixel(x, y))));
    }
  // A bar's fill (its middle column, below the top line) and the wells' interiors.
  auto barFill = [&](int id) {
    const Canvas& bar = b.at(id);
    return bar.at(bar.width() / 2, bar.height() - 2);
  };
  const artwork::Rgb odd = barFill(lay::kOddStepBarBitmap), even = barFill(lay::kEvenStepBarBitmap);
  const artwork::Rgb playing = barFill(lay::kPlayingStepBarBitmap);
  for (int i = 0; i < lay::kStepSliderCount; ++i) {
    const kit::Rect r = art.scale.rect(lay::stepSliderRect(i));
    const artwork::Rgb well = bg.at(r.left + r.width() / 2, r.top + r.height() / 2);
    for (const artwork::Rgb& bar : {odd, even, playing})
      f.barWell = std::min(f.barWell, contrast(bar, well));
  }
  f.playing = std::min(contrast(playing, odd), contrast(playing, even));
  // The focus mark lies round a knob (on the metal) or a step column (on the panel).
  const artwork::Rgb focus{colours.focus.r, colours.focus.g, colours.focus.b};
  const kit::Rect knob = art.scale.rect(lay::kKnobRects[0]);
  for (int x = knob.left - 2; x < knob.right + 2; ++x)
    f.focusMetal = std::min(f.focusMetal, contrast(focus, bg.at(x, knob.top - 2)));
  const kit::Rect step = art.scale.rect(lay::stepSliderRect(0));
  f.focusPanel = contrast(focus, bg.at(step.left - 1, step.top + step.height() / 2));
  return f;
}

TEST_P(EverySet, ClearLookReachesItsContrastFigures) {
  const Art art = GetParam();
  const Figures f = measure(art);
  std::printf("%-12s text %.2f:1  bar/well %.2f:1  playing/others %.2f:1", art.name().c_str(),
              f.text, f.barWell, f.playing);
  if (gw::lookColours(art.look).showsFocus)
    std::printf("  focus/panel %.2f:1  focus/metal %.2f:1", f.focusPanel, f.focusMetal);
  std::printf("\n");
  if (art.look == Look::classic) {
    // The specified colours, for comparison: steps a few levels of green apart.
    EXPECT_LT(f.barWell, 3.0);
    EXPECT_LT(f.playing, 3.0);
    return;
  }
  EXPECT_GE(f.text, 4.5);
  EXPECT_GE(f.barWell, 3.0);
  EXPECT_GE(f.playing, 3.0);
  EXPECT_GE(f.focusPanel, 3.0);
  EXPECT_GE(f.focusMetal, 3.0);
}

}  // namespace
}  // namespace artworktest
