#include "tools/artwork/Background.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artwork/Knob.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Metal.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/PixelFont.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

using namespace layout;

const char* const kFilterTypeNames[5] = {"LP1", "HP1", "LP2", "HP2", "BAND"};

// Section headings and the brand: the family's heading face; everything else its small face.
const pixelfont::Style kHeading{pixelfont::Face::heading};
const pixelfont::Style kBrand{pixelfont::Face::heading, 2};
const pixelfont::Style kMaker{pixelfont::Face::small, 2};

// Handle top, in rows below the slider's top, for each filter type from top to bottom: the
// values 1, 0.7, 0.5, 0.3 and 0.1 placed as the slider places them (single precision,
// truncated).
int filterTypeHandleTop(int type) {
  static const float values[5] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};
  return static_cast<int>((1.0f - values[type]) * static_cast<float>(kFilterTravel));
}

// The metal's lit edges, softened: the light falls on them at a slant, so they are a brighter
// metal rather than white.
Rgb litEdge(Rgb metal) { return mix(metal, palette::kMetalLight, 0.45); }

void drawFrameAndPanel(Canvas& c) {
  brushMetal(c);
  bevel(c, {0, 0, kWidth, kHeight}, false);
  c.fill(kPanel, palette::kPanel);
  // The panel lies in a recess: its upper and left walls in shadow, the metal's lower and
  // right lips catching some light.
  const Rect recess{kPanel.left - 1, kPanel.top - 1, kPanel.right + 1, kPanel.bottom + 1};
  c.horizontalLine(recess.left, recess.right - 1, recess.top, palette::kMetalShadow);
  c.verticalLine(recess.left, recess.top, recess.bottom - 1, palette::kMetalShadow);
  for (int x = recess.left + 1; x < recess.right; ++x)
    c.set(x, recess.bottom - 1, litEdge(c.at(x, recess.bottom - 1)));
  for (int y = recess.top + 1; y < recess.bottom - 1; ++y)
    c.set(recess.right - 1, y, litEdge(c.at(recess.right - 1, y)));
  // The recess throws a soft shadow one pixel onto the panel's top and left.
  c.horizontalLine(kPanel.left, kPanel.right - 1, kPanel.top, palette::kPanelShadow);
  c.verticalLine(kPanel.left, kPanel.top, kPanel.bottom - 1, palette::kPanelShadow);
  for (double x : {7.5, kWidth - 7.5})
    for (double y : {7.5, kHeight - 7.5}) drawScrew(c, x, y);
}

// A dashed rule: two pixels on, two off, from x0 to x1 inclusive.
void dashedRule(Canvas& c, int x0, int x1, int y, Rgb colour) {
  for (int x = x0; x <= x1; ++x)
    if ((x - x0) % 4 < 2) c.set(x, y, colour);
}

// Behind every step column a quiet inset well, so the grid reads as a grid at any value: its
// upper and left inner edges in shadow, and its lit lower lip, just under the column, the
// step's mark.
void drawStepWell(Canvas& c, const Rect& r) {
  c.fill(r, palette::kWell);
  c.horizontalLine(r.left, r.right - 1, r.top, palette::kWellShadow);
  c.verticalLine(r.left, r.top, r.bottom - 1, palette::kWellShadow);
  c.horizontalLine(r.left, r.right - 1, r.bottom, palette::kWellLip);
  c.verticalLine(r.right, r.top + 1, r.bottom, mix(palette::kPanel, palette::kWellLip, 0.5));
}

// Each band of the step grid: its heading above it, a dashed rule running on to the grid's
// right edge, and the wells.
void drawStepGrid(Canvas& c) {
  static const char* const captions[kStepRows] = {"VOLUMES", "CUTOFFS", "REZOS"};
  const int gridRight = stepRect(0, kStepColumns - 1).right - 1;
  const int headingHeight = pixelfont::height(kHeading);
  for (int row = 0; row < kStepRows; ++row) {
    const Rect first = stepRect(row, 0);
    // One clear row between the heading and the band below it.
    const int top = first.top - 1 - headingHeight;
    const int x = kFillRowButtons[row].left;
    pixelfont::draw(c, x, top, captions[row], palette::kPanelInk, kHeading);
    const int ruleStart = x + pixelfont::width(captions[row], kHeading) + 4;
    dashedRule(c, ruleStart, gridRight, top + headingHeight / 2, palette::kPanelRule);
    for (int step = 0; step < kStepColumns; ++step) drawStepWell(c, stepRect(row, step));
  }
}

void drawPatternHeading(Canvas& c) {
  const int left = kPatternButtons[0].left, right = kPatternButtons[4].right;
  const std::string text = gw::kParameters[gw::kParamPattern].caption;
  const int top = kPatternButtons[0].top - 3 - pixelfont::height(kHeading);
  pixelfont::draw(c, left + (right - left - pixelfont::width(text, kHeading)) / 2, top, text,
                  palette::kPanelInk, kHeading);
}

// STATUS over the list of value captions (the status caption of each display's parameter),
// each on its display's row and ending before the displays' shared ground at x 420 (the
// displays start at x 430).
void drawStatusList(Canvas& c) {
  constexpr int captionRight = kDisplayGround.left - 2;
  int listLeft = captionRight;
  for (int i = 0; i < editor::kDisplayCount; ++i) {
    const Rect& d = kDisplays[i];
    const std::string caption =
        std::string(gw::kParameters[editor::kDisplays[i].parameter].statusCaption) + ":";
    const int w = pixelfont::width(caption);
    const int y = d.top + (d.height() - pixelfont::kHeight) / 2;
    pixelfont::draw(c, captionRight - w + 1, y, caption, palette::kPanelInk);
    listLeft = std::min(listLeft, captionRight - w + 1);
  }
  pixelfont::draw(c, listLeft, kDisplays[0].top - 3 - pixelfont::height(kHeading), "STATUS",
                  palette::kPanelInk, kHeading);
}

// The about panel's click area: a round badge with a question mark.
void drawQuestionMark(Canvas& c) {
  const Rect& r = kAboutClick;
  const double cx = r.left + r.width() / 2.0, cy = r.top + r.height() / 2.0;
  const double outer = r.width() / 2.0 - 0.5;
  renderShape(c, r, [&](double x, double y) -> std::optional<Colour> {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > outer) return std::nullopt;
    if (d > outer - 1.1) return colourOf(palette::kPanelInk);
    // Raised face: lit towards the top left.
    return lerp(colourOf(palette::kPanelLight), colourOf(palette::kPanel),
                0.5 + 0.5 * (dx + dy) / (outer * 1.4142));
  });
  const std::string mark = "?";
  pixelfont::draw(c, r.left + (r.width() - pixelfont::width(mark, kHeading)) / 2,
                  r.top + (r.height() - pixelfont::height(kHeading)) / 2, mark, palette::kPanelInk,
                  kHeading);
}

// Every knob's caption, the caption of the parameter it turns, right under its own socket,
// at the same distance for all seven.
void drawKnobSockets(Canvas& c) {
  for (int k = 0; k < editor::kKnobCount; ++k) {
    const Rect& r = kKnobs[k];
    drawKnobSocket(c, r.left, r.top);
    const char* caption = gw::kParameters[k].caption;
    const int w = pixelfont::width(caption);
    engrave(c, r.left + (r.width() - w + 1) / 2, r.top + kKnobCaptionOffset, caption);
  }
}

// The slot the filter-type cap slides in, and the five types beside it in one column, evenly
// spaced: each name's leader starts on the cap's grip line for its type and bends to the
// middle of its name, so no line runs under another name.
void drawFilterScale(Canvas& c) {
  const Rect& s = kFilterSlider;
  const int slotLeft = s.left + s.width() / 2 - 2;
  const Rect slot{slotLeft, s.top + 2, slotLeft + 5, s.bottom - 2};
  c.fill(slot, palette::kTrack);
  bevel(c, {slot.left - 1, slot.top - 1, slot.right + 1, slot.bottom + 1}, true);
  constexpr int kNamePitch = 7;
  const int middleGrip = s.top + filterTypeHandleTop(2) + kSliderCapHeight / 2 - 1;
  const int nameLeft = s.right + 11;
  for (int type = 0; type < 5; ++type) {
    const int grip = s.top + filterTypeHandleTop(type) + kSliderCapHeight / 2 - 1;
    const int centre = middleGrip + (type - 2) * kNamePitch;
    // Out from the slot along the grip line, a slant of one row per column to the name's
    // row, then on to the name.
    const int bend = s.right + 2;
    const int rise = centre - grip;
    int x = s.right + 1, y = grip;
    for (; x <= bend; ++x) c.set(x, y, palette::kMetalInk);
    for (int i = 0; i < std::abs(rise); ++i, ++x) {
      y += rise > 0 ? 1 : -1;
      c.set(x, y, palette::kMetalInk);
    }
    for (; x < nameLeft - 2; ++x) c.set(x, y, palette::kMetalInk);
    engrave(c, nameLeft, centre - pixelfont::kHeight / 2, kFilterTypeNames[type]);
  }
}

// The brand on the frame below the panel: the product's name flush with the panel's left
// edge, the maker's flush with its right edge, on one baseline, centred in the strip.
void drawNameplate(Canvas& c) {
  const int stripTop = kPanel.bottom + 1, stripBottom = kHeight - 1;  // the frame's lit edge
  const int baseline =
      stripTop + (stripBottom - stripTop + pixelfont::height(kBrand)) / 2;  // last ink row
  engrave(c, kPanel.left, baseline - pixelfont::height(kBrand) + 1, "GATEWRIGHT", kBrand);
  const std::string maker = "BRIGHTLOOM";
  engrave(c, kPanel.right - pixelfont::width(maker, kMaker),
          baseline - pixelfont::height(kMaker) + 1, maker, kMaker);
}

}  // namespace

Canvas drawBackground() {
  Canvas c(kWidth, kHeight, palette::kPanel);
  drawFrameAndPanel(c);
  drawStepGrid(c);
  drawPatternHeading(c);
  drawStatusList(c);
  drawQuestionMark(c);
  drawKnobSockets(c);
  drawFilterScale(c);
  drawNameplate(c);
  return c;
}

}  // namespace artwork
