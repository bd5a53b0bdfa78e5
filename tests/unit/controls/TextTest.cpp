#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/KitFonts.h"
#include "controls/TextDrawing.h"

namespace {

constexpr kit::Rgb kInk{91, 101, 96};
constexpr kit::Rgb kPaper{156, 176, 166};

struct InkBox {
  // The starting values lie beyond any surface used here, so the first inked pixel replaces all
  // four. A surface without ink keeps right below left.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
};

InkBox inkOf(const kit::PixelSurface& s) {
  InkBox box;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      // Blended edge pixels count as ink too, since only an exact paper match is skipped.
      if (s.pixel(x, y) == kPaper.word()) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

kit::PixelSurface drawn(const kit::Rect& box, int width, int height, const char* text, int fontId,
                        int alignment) {
  kit::PixelSurface s(width, height, kPaper.word());
  kit::drawText(s, box, text, kit::kitFont(fontId), kInk, alignment);
  return s;
}

TEST(KitFonts, TableOfFacesAndPixelHeights) {
  const int heights[kit::kFontCount] = {12, 18, 14, 12, 11, 10, 9, 13};
  for (int id = 0; id < kit::kFontCount; ++id) {
    const kit::FontAtlas& f = kit::kitFont(id);
    EXPECT_EQ(f.pixelHeight, heights[id]) << id;
    const std::string face = f.face;
    // Only font 0 may be bold, and only font 7, the symbol font, may have another face.
    EXPECT_EQ(face.find("Bold") != std::string::npos, id == 0) << id << " " << face;
    EXPECT_EQ(face.rfind("Liberation Sans", 0) == 0, id != 7) << id << " " << face;
  }
  // Ids just outside the table on either side give font 3.
  EXPECT_EQ(&kit::kitFont(-1), &kit::kitFont(3));
  EXPECT_EQ(&kit::kitFont(8), &kit::kitFont(3));
  // The symbol font puts Greek letters on the Latin ones: alpha is not the sans 'a'.
  const kit::GlyphImage* alpha = kit::glyphOf(kit::kitFont(7), 'a');
  const kit::GlyphImage* pi = kit::glyphOf(kit::kitFont(7), 'p');
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(pi, nullptr);
  EXPECT_NE(alpha->offset, pi->offset);
  EXPECT_EQ(kit::glyphOf(kit::kitFont(7), '\x7f'), nullptr);
}

// At every offered scale the display font is the same face at its scaled size, rasterised
// for that size: the 200 % digits are not the 100 % ones with each pixel doubled, and they
// are as crisp (two colours only) as at 100 %.
TEST(KitFonts, DisplayFontAtEveryScaleIsItsOwnSize) {
  const struct {
    int percent, pixels;
  } cases[] = {{100, 9}, {125, 11}, {150, 14}, {175, 16}, {200, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    const kit::FontAtlas& f = kit::kitFont(6, kit::Scale(c.percent));
    EXPECT_EQ(f.pixelHeight, c.pixels);
    EXPECT_STREQ(f.face, kit::kitFont(6).face);
    kit::PixelSurface s(80, 2 * c.pixels, kPaper.word());
    kit::drawText(s, s.bounds(), "100:0", f, kInk, kit::kAlignLeft);
    std::set<std::uint32_t> colours(s.pixels().begin(), s.pixels().end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kPaper.word(), kInk.word()}));
  }
  // Every other font keeps its own face at any scale (the nearest size the atlases hold).
  for (int id = 0; id < kit::kFontCount; ++id)
    for (int percent : kit::kOfferedScales)
      EXPECT_STREQ(kit::kitFont(id, kit::Scale(percent)).face, kit::kitFont(id).face) << id;
  EXPECT_EQ(&kit::kitFont(6, kit::Scale(100)), &kit::kitFont(6));

  // An 8 at 9 pixels with every pixel doubled, against the 8 drawn at 18 pixels.
  const kit::FontAtlas& small = kit::kitFont(6);
  const kit::FontAtlas& large = kit::kitFont(6, kit::Scale(200));
  const kit::GlyphImage* g9 = kit::glyphOf(small, '8');
  const kit::GlyphImage* g18 = kit::glyphOf(large, '8');
  ASSERT_NE(g9, nullptr);
  ASSERT_NE(g18, nullptr);
  int differing = 0;
  for (int y = 0; y < g18->height; ++y)
    for (int x = 0; x < g18->width; ++x) {
      const int sx = x / 2, sy = y / 2;
      const bool doubled = sx < g9->width && sy < g9->height &&
                           small.coverage[g9->offset + sy * g9->width + sx] != 0;
      const bool drawnAt18 = large.coverage[g18->offset + y * g18->width + x] != 0;
      differing += doubled != drawnAt18;
    }
  EXPECT_GT(differing, 10) << "the 18-pixel 8 is the 9-pixel one doubled";
}

TEST(TextDrawing, DisplayFontIsCrispAndFillsTheSevenRowDisplays) {
  // The editor's displays are 7 rows high and use font 6.
  const kit::Rect box{0, 0, 40, 7};
  for (const char* text : {"0123456789", "1000 ms", "100:0", "x 12", "LP1", "HP2"}) {
    kit::PixelSurface s = drawn(box, 40, 7, text, 6, kit::kAlignLeft);
    std::set<std::uint32_t> colours(s.pixels().begin(), s.pixels().end());
    // Exactly two colours means that no glyph edge was blended, and that something was drawn.
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kPaper.word(), kInk.word()})) << text;
    const InkBox ink = inkOf(s);
    EXPECT_EQ(ink.top, 0) << text;
    EXPECT_EQ(ink.bottom, 6) << text;
  }
}

TEST(TextDrawing, AlignsLeftCentredAndRightAndCentresTheLine) {
  const kit::FontAtlas& font = kit::kitFont(6);
  const char* text = "50%";
  const int width = kit::textWidth(font, text);
  const kit::GlyphImage* first = kit::glyphOf(font, '5');
  const kit::GlyphImage* last = kit::glyphOf(font, '%');
  ASSERT_GT(width, 0);
  const kit::Rect box{10, 3, 50, 24};  // 40 x 21
  // The line is centred by its ascent plus descent, not by the ink of this particular text; an odd
  // remainder is halved downwards.
  const int lineTop = 3 + (21 - (font.ascent + font.descent)) / 2;
  const int baseline = lineTop + font.ascent;
  const struct {
    int alignment;
    // Left alignment starts one pixel inside the box, 10 + 1 = 11, while right alignment ends
    // flush with the box's edge at 50.
    int textLeft;
  } cases[] = {
      {kit::kAlignLeft, 11},
      {kit::kAlignCentre, 10 + (40 - width) / 2},
      {kit::kAlignRight, 50 - width},
  };
  for (const auto& c : cases) {
    kit::PixelSurface s = drawn(box, 64, 30, text, 6, c.alignment);
    const InkBox ink = inkOf(s);
    EXPECT_EQ(ink.left, c.textLeft + first->left) << c.alignment;
    // Taking the last advance off the width gives the pen position of the last glyph; the -1 makes
    // the column inclusive.
    EXPECT_EQ(ink.right, c.textLeft + width - last->advance + last->left + last->width - 1)
        << c.alignment;
    EXPECT_EQ(ink.top, baseline - first->top) << c.alignment;
    EXPECT_EQ(ink.bottom, baseline - 1) << c.alignment;  // digits and % sit on the baseline
  }
}

TEST(TextDrawing, StaysInItsBoxAndSkipsCharactersOutsideTheAtlas) {
  // A long text in a small box: nothing outside the box.
  kit::PixelSurface s = drawn({4, 4, 20, 11}, 30, 16, "1000000000 ms", 6, kit::kAlignLeft);
  const InkBox ink = inkOf(s);
  // The box's right and bottom edges are exclusive: 20 and 11 allow ink up to column 19 and row
  // 10.
  EXPECT_GE(ink.left, 4);
  EXPECT_LE(ink.right, 19);
  EXPECT_GE(ink.top, 4);
  EXPECT_LE(ink.bottom, 10);
  // Unknown characters take no room.
  kit::PixelSurface plain = drawn({0, 0, 40, 7}, 40, 7, "LP1", 6, kit::kAlignCentre);
  // The literal is split after \xe9 because the hex escape would otherwise take in the digit 1.
  kit::PixelSurface odd = drawn({0, 0, 40, 7}, 40, 7,
                                "L\x01P\xe9"
                                "1\n",
                                6, kit::kAlignCentre);
  // With centred text, any width given to a skipped character would shift the rest and show up
  // here.
  EXPECT_EQ(plain.pixels(), odd.pixels());
  EXPECT_EQ(kit::textWidth(kit::kitFont(6), nullptr), 0);
}

}  // namespace
