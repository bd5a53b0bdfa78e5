/*
 * Binds each resource id and file name to a function that draws the bitmap, without drawing
 * anything while the table is built. The table is made once, on first use, and shared by later
 * callers. Pictures come into being only when an entry's draw is called, as drawAllBitmaps does
 * for the whole table.
 */
#include "tools/artwork/Artwork.h"

#include "tools/artwork/AboutPanel.h"
#include "tools/artwork/Background.h"
#include "tools/artwork/Buttons.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/SliderCap.h"
#include "tools/artwork/StepBars.h"

namespace artwork {

namespace {

std::vector<BitmapResource> makeResources() {
  std::vector<BitmapResource> list = {
      {118, "118-background.bmp", drawBackground},
      {119, "119-slider-cap.bmp", drawSliderCap},
      {128, "128-knob.bmp", drawKnobStrip},
      {132, "132-about.bmp", drawAboutPanel},
      {141, "141-clear.bmp", [] { return drawPushButton(25, "CLEAR"); }},
      {142, "142-copy.bmp", [] { return drawPushButton(21, "COPY"); }},
      {143, "143-fill.bmp", [] { return drawPushButton(21, "FILL"); }},
      {144, "144-invert.bmp", [] { return drawPushButton(17, "INV"); }},
      {145, "145-paste.bmp", [] { return drawPushButton(25, "PASTE"); }},
  };
  // The digits' ids skip 150, 151 and 155.
  const int digitIds[10] = {147, 148, 149, 152, 153, 154, 156, 157, 158, 159};
  // The digit is the index into digitIds, so digit 3 gets id 152 and the name "152-digit-3.bmp".
  // The lambda captures digit by value because it runs after the loop variable is gone.
  for (int digit = 0; digit < 10; ++digit)
    list.push_back({digitIds[digit],
                    std::to_string(digitIds[digit]) + "-digit-" + std::to_string(digit) + ".bmp",
                    [digit] { return drawPatternButton(digit); }});
  list.push_back({160, "160-step-bar-odd.bmp", [] { return drawStepBar(palette::kStepOdd); }});
  list.push_back({161, "161-step-bar-even.bmp", [] { return drawStepBar(palette::kStepEven); }});
  list.push_back(
      {162, "162-step-bar-playing.bmp", [] { return drawStepBar(palette::kStepPlaying); }});
  return list;
}

}  // namespace

const std::vector<BitmapResource>& bitmapResources() {
  static const std::vector<BitmapResource> list = makeResources();
  return list;
}

std::map<int, Canvas> drawAllBitmaps() {
  std::map<int, Canvas> out;
  // Ids must stay unique: emplace keeps the first entry for an id, so a repeated one would be
  // drawn and then dropped.
  for (const BitmapResource& r : bitmapResources()) out.emplace(r.id, r.draw());
  return out;
}

}  // namespace artwork
