#include "tools/artwork/Background.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artwork/Font.h"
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

// Handle top, in rows below the slider's top, for each filter type from top to bottom: the
// values 1, 0.7, 0.5, 0.3 and 0.1 placed as the slider places them (single precision,
// truncated).
int filterTypeHandleTop(int type) {
  static const float values[5] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};
  return static_cast<int>((1.0f - values[type]) * static_cast<float>(kFilterTravel));
}

// Section headings of the panel.
const Font& headingFont() {
  static const Font font(Weight::bold, 9);
  return font;
}

void drawFrameAndPanel(Canvas& c) {
  brushMetal(c);
  bevel(c, {0, 0, kWidth, kHeight}, false);
  c.fill(kPanel, palette::kPanel);
  bevel(c, {kPanel.left - 1, kPanel.top - 1, kPanel.right + 1, kPanel.bottom + 1}, true);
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

// Each band of the step grid: its heading above it, with a dashed rule running on to the
// grid's right edge, and a short mark under every step column where its bar stands.
void drawStepGrid(Canvas& c) {
  static const char* const captions[kStepRows] = {"VOLUMES", "CUTOFFS", "REZOS"};
  const Font& font = headingFont();
  const int gridRight = stepRect(0, kStepColumns - 1).right - 1;
  for (int row = 0; row < kStepRows; ++row) {
    const Rect first = stepRect(row, 0);
    // Capitals end one row above the band, clear of the marks of the band above.
    const int baseline = first.top - 1;
    const int x = kFillRowButtons[row].left;
    font.draw(c, x, baseline, captions[row], palette::kPanelInk);
    const int ruleStart = x + font.width(captions[row]) + 4;
    dashedRule(c, ruleStart, gridRight, baseline - font.capHeight() / 2, palette::kPanelRule);
    for (int step = 0; step < kStepColumns; ++step) {
      const Rect r = stepRect(row, step);
      c.horizontalLine(r.left + 4, r.right - 5, r.bottom, palette::kPanelRule);
    }
  }
}

void drawPatternHeading(Canvas& c) {
  const Font& font = headingFont();
  const int left = kPatternButtons[0].left, right = kPatternButtons[4].right;
  const std::string text = "PATTERN";
  font.draw(c, left + (right - left - font.width(text)) / 2, kPatternButtons[0].top - 4, text,
            palette::kPanelInk);
}

// STATUS over the list of value captions, each on its display's row and ending before the
// displays' shared ground at x 420 (the displays start at x 430).
void drawStatusList(Canvas& c) {
  static const char* const captions[8] = {"FILTER:", "MIX:",     "VSMOOTH:", "FSMOOTH:",
                                          "FACTOR:", "SHUFFLE:", "CUTOFF:",  "RESONANCE:"};
  constexpr int captionRight = kDisplayGround.left - 2;
  int listLeft = captionRight;
  for (int i = 0; i < 8; ++i) {
    const Rect& d = kDisplays[i];
    const int w = pixelfont::width(captions[i]);
    const int y = d.top + (d.height() - pixelfont::kHeight) / 2;
    pixelfont::draw(c, captionRight - w + 1, y, captions[i], palette::kPanelInk);
    listLeft = std::min(listLeft, captionRight - w + 1);
  }
  headingFont().draw(c, listLeft, kDisplays[0].top - 4, "STATUS", palette::kPanelInk);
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
  static const Font font(Weight::bold, 12);
  const std::string mark = "?";
  font.draw(c, static_cast<int>(cx) - font.width(mark) / 2, r.top + 13, mark, palette::kPanelInk);
}

void drawKnobSockets(Canvas& c) {
  static const char* const captions[7] = {"MIX",    "VSMTH",  "FSMTH", "FACTOR",
                                          "SHUFFLE", "CUTOFF", "RESO"};
  for (int k = 0; k < 7; ++k) {
    const Rect& r = kKnobs[k];
    drawKnobSocket(c, r.left, r.top);
    const int w = pixelfont::width(captions[k]);
    engrave(c, r.left + (r.width() - w + 1) / 2, r.bottom + 4, captions[k]);
  }
}

// The slot the filter-type cap slides in, and the five types beside it. The scale's marks
// sit on the cap's grip line for each type; the names alternate between two columns since
// the lower positions lie only five or six rows apart.
void drawFilterScale(Canvas& c) {
  const Rect& s = kFilterSlider;
  const int slotLeft = s.left + s.width() / 2 - 2;
  const Rect slot{slotLeft, s.top + 2, slotLeft + 5, s.bottom - 2};
  c.fill(slot, palette::kTrack);
  bevel(c, {slot.left - 1, slot.top - 1, slot.right + 1, slot.bottom + 1}, true);
  for (int type = 0; type < 5; ++type) {
    const int grip = s.top + filterTypeHandleTop(type) + kSliderCapHeight / 2 - 1;
    const bool far = type % 2 == 1;
    const int nameLeft = s.right + (far ? 22 : 6);
    // A short mark by the slot, and for the far column a fainter line on to the name.
    for (int x = s.right + 1; x < nameLeft - 1; ++x)
      c.set(x, grip, x < s.right + 4 ? palette::kMetalInk
                                     : mix(c.at(x, grip), palette::kMetalInk, 0.45));
    engrave(c, nameLeft, grip - 2, kFilterTypeNames[type]);
  }
}

// The maker's mark on the frame below the panel.
void drawNameplate(Canvas& c) {
  static const Font name(Weight::bold, 11);
  static const Font maker(Weight::regular, 9);
  const int baseline = kHeight - 6;
  const int x = kPanel.left + 2;
  name.draw(c, x + 1, baseline + 1, "Gatewright", palette::kMetalLight);
  name.draw(c, x, baseline, "Gatewright", palette::kMetalInk);
  const std::string by = "brightloom";
  const int right = kPanel.right - 2;
  maker.draw(c, right - maker.width(by) + 1, baseline + 1, by, palette::kMetalLight);
  maker.draw(c, right - maker.width(by), baseline, by, palette::kMetalInk);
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
