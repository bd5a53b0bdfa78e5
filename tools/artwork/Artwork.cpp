/*
 * Builds one table that pairs each bitmap's resource id and file name with a function drawing it,
 * and runs that table for a given scale and look. The table holds no pictures: sizes and colours
 * are worked out from the Art passed in at each draw, so the same entries serve every set.
 */
#include "tools/artwork/Artwork.h"

#include <algorithm>
#include <climits>

#include "tools/artwork/AboutPanel.h"
#include "tools/artwork/Background.h"
#include "tools/artwork/Buttons.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/SliderCap.h"
#include "tools/artwork/StepBars.h"

namespace artwork {

namespace {

// A button bitmap is as large as the smallest of the buttons that show it, so that no
// button at any scale cuts its picture off.
struct ImageSize {
  // Starting at INT_MAX lets the first rectangle set both sides. They shrink independently: 20 ×
  // 12 and 18 × 14 give 18 × 12.
  int width = INT_MAX, height = INT_MAX;
  void include(const Rect& r) {
    width = std::min(width, r.width());
    height = std::min(height, r.height());
  }
};

// Rectangles are scaled before they are compared, since each edge is placed separately and equal
// layout widths can end up a pixel apart. At least one button must use the bitmap, or the size
// stays INT_MAX.
ImageSize momentarySize(const Art& art, int bitmap) {
  ImageSize size;
  for (const layout::editor::MomentaryButtonSpec& b : layout::editor::kMomentaryButtons)
    if (b.bitmap == bitmap) size.include(art.rect(layout::fromEditor(b.rect)));
  return size;
}

ImageSize patternButtonSize(const Art& art) {
  ImageSize size;
  for (const Rect& r : layout::kPatternButtons) size.include(art.rect(r));
  return size;
}

// The drawing function keeps the caption as a bare pointer for as long as the table lives, so pass
// a string literal.
BitmapResource pushButton(int id, const char* name, const char* caption) {
  return {id, name, [id, caption](const Art& art) {
            const ImageSize size = momentarySize(art, id);
            return drawPushButton(art, size.width, size.height, caption);
          }};
}

std::vector<BitmapResource> makeResources() {
  namespace ids = layout::editor;
  std::vector<BitmapResource> list = {
      {ids::kBackgroundBitmap, "118-background", drawBackground},
      {ids::kSliderCapBitmap, "119-slider-cap", drawSliderCap},
      {ids::kKnobStripBitmap, "128-knob", drawKnobStrip},
      {ids::kAboutBitmap, "132-about", drawAboutPanel},
      pushButton(ids::kClearBitmap, "141-clear", "CLEAR"),
      pushButton(ids::kCopyBitmap, "142-copy", "COPY"),
      pushButton(ids::kFillBitmap, "143-fill", "FILL"),
      pushButton(ids::kInvertBitmap, "144-invert", "INV"),
      pushButton(ids::kPasteBitmap, "145-paste", "PASTE"),
  };
  // The digits' ids skip 150, 151 and 155.
  for (int digit = 0; digit < 10; ++digit) {
    const int id = ids::kDigitBitmaps[digit];
    list.push_back(
        {id, std::to_string(id) + "-digit-" + std::to_string(digit), [digit](const Art& art) {
           const ImageSize size = patternButtonSize(art);
           return drawPatternButton(art, size.width, size.height, digit);
         }});
  }
  list.push_back({ids::kOddStepBarBitmap, "160-step-bar-odd",
                  [](const Art& art) { return drawStepBar(art, art.colours().stepOdd); }});
  list.push_back({ids::kEvenStepBarBitmap, "161-step-bar-even",
                  [](const Art& art) { return drawStepBar(art, art.colours().stepEven); }});
  list.push_back({ids::kPlayingStepBarBitmap, "162-step-bar-playing",
                  [](const Art& art) { return drawStepBar(art, art.colours().stepPlaying); }});
  return list;
}

}  // namespace

const std::vector<BitmapResource>& bitmapResources() {
  static const std::vector<BitmapResource> list = makeResources();
  return list;
}

// Ids must be unique: emplace keeps the first picture for an id and drops a later one.
std::map<int, Canvas> drawAllBitmaps(const Art& art) {
  std::map<int, Canvas> out;
  for (const BitmapResource& r : bitmapResources()) out.emplace(r.id, r.draw(art));
  return out;
}

std::vector<Art> allArtSets() {
  std::vector<Art> sets;
  // With the look as the outer loop, every classic set precedes the clear ones; within a look the
  // order is that of kOfferedScales.
  for (Look look : {Look::classic, Look::clear})
    for (int percent : kit::kOfferedScales) sets.push_back({kit::Scale(percent), look});
  return sets;
}

}  // namespace artwork
