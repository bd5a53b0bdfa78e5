#include "tools/artwork/Background.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artwork/Knob.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Lettering.h"
#include "tools/artwork/Metal.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

using namespace layout;

const char* const kFilterTypeNames[5] = {"LP1", "HP1", "LP2", "HP2", "BAND"};

// Section headings and the brand: the family's heading face; everything else its small face.
const Lettering kHeading{pixelfont::Face::heading};
const Lettering kBrand{pixelfont::Face::heading, 2};
const Lettering kMaker{pixelfont::Face::small, 2};
const Lettering kSmall{};

// The metal's lit edges, softened: the light falls on them at a slant, so they are a brighter
// metal rather than white.
Rgb litEdge(Rgb metal) { return mix(metal, palette::kMetalLight, 0.45); }

void drawFrameAndPanel(Canvas& c, const Art& art) {
  const Palette& p = art.colours();
  const int line = art.line();
  brushMetal(c, art);
  bevel(c, art, {0, 0, c.width(), c.height()}, false);
  const Rect panel = art.rect(kPanel);
  c.fill(panel, p.panel);
  // The panel lies in a recess: its upper and left walls in shadow, the metal's lower and
  // right lips catching some light.
  const Rect recess{panel.left - line, panel.top - line, panel.right + line, panel.bottom + line};
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(recess.left, recess.right - 1, recess.top + i, palette::kMetalShadow);
    c.verticalLine(recess.left + i, recess.top, recess.bottom - 1, palette::kMetalShadow);
  }
  for (int i = 0; i < line; ++i) {
    for (int x = recess.left + line; x < recess.right; ++x)
      c.set(x, recess.bottom - 1 - i, litEdge(c.at(x, recess.bottom - 1 - i)));
    for (int y = recess.top + line; y < recess.bottom - line; ++y)
      c.set(recess.right - 1 - i, y, litEdge(c.at(recess.right - 1 - i, y)));
  }
  // The recess throws a soft shadow one line onto the panel's top and left.
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(panel.left, panel.right - 1, panel.top + i, p.panelShadow);
    c.verticalLine(panel.left + i, panel.top, panel.bottom - 1, p.panelShadow);
  }
  const double inset = 7.5 * art.s();
  for (double x : {inset, c.width() - inset})
    for (double y : {inset, c.height() - inset}) drawScrew(c, art, x, y);
}

// A dashed rule: two layout units on, two off, from x0 to x1 inclusive (pixels), one line
// thick from row y down.
void dashedRule(Canvas& c, const Art& art, int x0, int x1, int y, Rgb colour) {
  for (int x = x0; x <= x1; ++x)
    if ((x - x0) * 100 / art.scale.percent() % 4 < 2)
      for (int i = 0; i < art.line(); ++i) c.set(x, y + i, colour);
}

// Behind every step column a quiet inset well, so the grid reads as a grid at any value: its
// upper and left inner edges in shadow, and its lit lower lip, just under the column, the
// step's mark.
void drawStepWell(Canvas& c, const Art& art, const Rect& column) {
  const Palette& p = art.colours();
  const Rect r = art.rect(column);
  const int line = art.line();
  c.fill(r, p.well);
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(r.left, r.right - 1, r.top + i, p.wellShadow);
    c.verticalLine(r.left + i, r.top, r.bottom - 1, p.wellShadow);
  }
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(r.left, r.right - 1, r.bottom + i, p.wellLip);
    c.verticalLine(r.right + i, r.top + line, r.bottom + line - 1, mix(p.panel, p.wellLip, 0.5));
  }
}

// Each band of the step grid: its heading above it, a dashed rule running on to the grid's
// right edge, and the wells.
void drawStepGrid(Canvas& c, const Art& art) {
  static const char* const captions[kStepRows] = {"VOLUMES", "CUTOFFS", "REZOS"};
  const int gridRight = art.px(stepRect(0, kStepColumns - 1).right) - 1;
  const int headingHeight = letteringHeight(art, kHeading);
  for (int row = 0; row < kStepRows; ++row) {
    const int firstTop = art.px(stepRect(row, 0).top);
    // One clear line between the heading and the band below it.
    const int top = firstTop - art.line() - headingHeight;
    const int x = art.px(kFillRowButtons[row].left);
    drawLettering(c, art, x, top, captions[row], art.colours().panelInk, kHeading);
    const int ruleStart = x + letteringWidth(art, captions[row], kHeading) + art.px(4);
    dashedRule(c, art, ruleStart, gridRight, top + headingHeight / 2, art.colours().panelRule);
    for (int step = 0; step < kStepColumns; ++step) drawStepWell(c, art, stepRect(row, step));
  }
}

void drawPatternHeading(Canvas& c, const Art& art) {
  const int left = art.px(kPatternButtons[0].left), right = art.px(kPatternButtons[4].right);
  const std::string text = gw::kParameters[gw::kParamPattern].caption;
  const int top = art.px(kPatternButtons[0].top) - art.px(3) - letteringHeight(art, kHeading);
  drawLettering(c, art, left + (right - left - letteringWidth(art, text, kHeading)) / 2, top, text,
                art.colours().panelInk, kHeading);
}

// STATUS over the list of value captions (the status caption of each display's parameter),
// each on its display's row and ending before the displays' shared ground at x 420 (the
// displays start at x 430).
void drawStatusList(Canvas& c, const Art& art) {
  const int captionRight = art.px(kDisplayGround.left) - art.px(2);
  const int height = letteringHeight(art, kSmall);
  int listLeft = captionRight;
  for (int i = 0; i < editor::kDisplayCount; ++i) {
    const Rect d = art.rect(kDisplays[i]);
    const std::string caption =
        std::string(gw::kParameters[editor::kDisplays[i].parameter].statusCaption) + ":";
    const int w = letteringWidth(art, caption, kSmall);
    const int y = d.top + (d.height() - height) / 2;
    drawLettering(c, art, captionRight - w + 1, y, caption, art.colours().panelInk, kSmall);
    listLeft = std::min(listLeft, captionRight - w + 1);
  }
  drawLettering(c, art, listLeft,
                art.px(kDisplays[0].top) - art.px(3) - letteringHeight(art, kHeading), "STATUS",
                art.colours().panelInk, kHeading);
}

// The about panel's click area: a round badge with a question mark.
void drawQuestionMark(Canvas& c, const Art& art) {
  const Palette& p = art.colours();
  const Rect r = art.rect(kAboutClick);
  const double cx = r.left + r.width() / 2.0, cy = r.top + r.height() / 2.0;
  const double outer = r.width() / 2.0 - 0.5 * art.s();
  renderShape(c, r, [&](double x, double y) -> std::optional<Colour> {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > outer) return std::nullopt;
    if (d > outer - 1.1 * art.s()) return colourOf(p.panelInk);
    // Raised face: lit towards the top left.
    return lerp(colourOf(p.panelLight), colourOf(p.panel),
                0.5 + 0.5 * (dx + dy) / (outer * 1.4142));
  });
  const std::string mark = "?";
  drawLettering(c, art, r.left + (r.width() - letteringWidth(art, mark, kHeading)) / 2,
                r.top + (r.height() - letteringHeight(art, kHeading)) / 2, mark, p.panelInk,
                kHeading);
}

// Every knob's caption, the caption of the parameter it turns, right under its own socket,
// at the same distance for all seven.
void drawKnobSockets(Canvas& c, const Art& art) {
  const int size = knobFrameSize(art);
  for (int k = 0; k < editor::kKnobCount; ++k) {
    const Rect r = art.rect(kKnobs[k]);
    drawKnobSocket(c, art, r.left, r.top);
    const char* caption = gw::kParameters[k].caption;
    const int w = letteringWidth(art, caption, kSmall);
    engrave(c, art, r.left + (size - w + 1) / 2, r.top + art.px(kKnobCaptionOffset), caption);
  }
}

// The slot the filter-type cap slides in, and the five types beside it in one column, evenly
// spaced: each name's leader starts on the cap's grip line for its type and bends to the
// middle of its name, so no line runs under another name.
void drawFilterScale(Canvas& c, const Art& art) {
  const Rect s = art.rect(kFilterSlider);
  const int line = art.line();
  const int slotLeft = s.left + s.width() / 2 - art.px(2);
  const Rect slot{slotLeft, s.top + art.px(2), slotLeft + art.px(5), s.bottom - art.px(2)};
  c.fill(slot, palette::kTrack);
  bevel(c, art, {slot.left - line, slot.top - line, slot.right + line, slot.bottom + line}, true);
  const int namePitch = art.px(7);
  const int capHeight = art.scale.length(kSliderCapHeight);
  const int middleGrip = s.top + filterTypeHandleTop(art, 2) + capHeight / 2 - 1;
  const int nameLeft = s.right + art.px(11);
  const int nameHeight = letteringHeight(art, kSmall);
  // A leader's pixel: a square of the line's width, its lower right corner on (x, y).
  auto dot = [&](int x, int y) { c.fill({x, y - line + 1, x + line, y + 1}, palette::kMetalInk); };
  for (int type = 0; type < 5; ++type) {
    const int grip = s.top + filterTypeHandleTop(art, type) + capHeight / 2 - 1;
    const int centre = middleGrip + (type - 2) * namePitch;
    // Out from the slot along the grip line, a slant of one row per column to the name's
    // row, then on to the name.
    const int bend = s.right + art.px(2);
    const int rise = centre - grip;
    int x = s.right + 1, y = grip;
    for (; x <= bend; ++x) dot(x, y);
    for (int i = 0; i < std::abs(rise); ++i, ++x) {
      y += rise > 0 ? 1 : -1;
      dot(x, y);
    }
    for (; x < nameLeft - art.px(2); ++x) dot(x, y);
    engrave(c, art, nameLeft, centre - nameHeight / 2, kFilterTypeNames[type]);
  }
}

// The brand on the frame below the panel: the product's name flush with the panel's left
// edge, the maker's flush with its right edge, on one baseline, centred in the strip.
void drawNameplate(Canvas& c, const Art& art) {
  const Rect panel = art.rect(kPanel);
  const int stripTop = panel.bottom + art.line();
  const int stripBottom = c.height() - art.line();  // the frame's lit edge
  const int brandHeight = letteringHeight(art, kBrand), makerHeight = letteringHeight(art, kMaker);
  const int baseline = stripTop + (stripBottom - stripTop + brandHeight) / 2;  // last ink row
  engrave(c, art, panel.left, baseline - brandHeight + 1, "GATEWRIGHT", kBrand);
  const std::string maker = "BRIGHTLOOM";
  engrave(c, art, panel.right - letteringWidth(art, maker, kMaker), baseline - makerHeight + 1,
          maker, kMaker);
}

}  // namespace

// The values 1, 0.7, 0.5, 0.3 and 0.1 placed as the slider places them (single precision,
// truncated) over its travel at the art's scale.
int filterTypeHandleTop(const Art& art, int type) {
  static const float values[5] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};
  const int travel = art.px(editor::kFilterTypeTravelBottom) - art.px(editor::kFilterTypeTravelTop);
  return static_cast<int>((1.0f - values[type]) * static_cast<float>(travel));
}

Canvas drawBackground(const Art& art) {
  Canvas c(art.px(kWidth), art.px(kHeight), art.colours().panel);
  drawFrameAndPanel(c, art);
  drawStepGrid(c, art);
  drawPatternHeading(c, art);
  drawStatusList(c, art);
  drawQuestionMark(c, art);
  drawKnobSockets(c, art);
  drawFilterScale(c, art);
  drawNameplate(c, art);
  return c;
}

}  // namespace artwork
