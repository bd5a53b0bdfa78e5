/*
 * Paints a still picture of the editor from a PreviewState and the bitmaps, looked up by resource
 * id. composeEditor copies the background, pastes the controls over it and puts the about panel on
 * last. Sliders and displays take their ground from the untouched background, not from the picture
 * being built.
 */
#include "tools/artwork/Preview.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/Parameters.h"
#include "tools/artwork/Font.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"

namespace artwork {

namespace {

using namespace layout;

const Canvas& bitmap(const std::map<int, Canvas>& bitmaps, int id) { return bitmaps.at(id); }

// The display texts, written by the mono panel's own formatters.
std::string displayText(int display, const PreviewState& s) {
  // The filter type is kept apart from the seven knobs. The parameter of any other display indexes
  // knobs directly, so it must be below 7.
  const int parameter = editor::kDisplays[display].parameter;
  const float value = parameter == gw::kParamFilter ? s.filterType : s.knobs[parameter];
  char text[32] = "";
  gw::kParameters[parameter].displayText(value, text);
  return text;
}

// The strip stacks square frames downward, each as tall as the strip is wide. Value 0 picks the
// first frame and 1 the last; values between are truncated to a frame.
void drawKnob(Canvas& out, const Canvas& strip, const Rect& r, float value) {
  const int size = strip.width(), frame = static_cast<int>(value * (kKnobFrames - 1));
  out.paste(strip, {0, frame * size, r.width(), frame * size + r.height()}, r.left, r.top, true);
}

// A slider repaints the background under itself, then its handle, transparent, clipped to
// its own rectangle.
void drawSlider(Canvas& out, const Canvas& background, const Canvas& handle, const Rect& r,
                int handleTop) {
  out.paste(background, r, r.left, r.top, false);
  // Drawing into a crop cuts off whatever part of the handle lies outside the slider, so handleTop
  // may be negative or run past the bottom.
  Canvas clip = out.crop(r);
  clip.paste(handle, {0, 0, handle.width(), handle.height()}, 0, handleTop, true);
  out.paste(clip, r.left, r.top);
}

// The image holds two states, one above the other; the lower half shows the current pattern or a
// pressed button.
void drawButton(Canvas& out, const Canvas& image, const Rect& r, bool lower) {
  const int h = image.height() / 2;
  out.paste(image,
            {0, lower ? h : 0, std::min(image.width(), r.width()),
             (lower ? h : 0) + std::min(h, r.height())},
            r.left, r.top, false);
}

}  // namespace

PreviewState demoPreviewState() {
  PreviewState s;
  const float volumes[16] = {1, 0.2f, 0.7f, 0.2f, 1,    0, 0.55f, 0.3f,
                             1, 0.2f, 0.8f, 0.4f, 0.9f, 0, 0.5f,  0.75f};
  for (int i = 0; i < 16; ++i) {
    s.steps[0][i] = volumes[i];
    s.steps[1][i] = 0.25f + 0.7f * (i % 8) / 7.0f;
    s.steps[2][i] = i % 4 == 0 ? 0.85f : 0.3f;
  }
  return s;
}

Canvas composeEditor(const std::map<int, Canvas>& bitmaps, const PreviewState& s, const Art& art) {
  const Canvas& background = bitmap(bitmaps, 118);
  Canvas out = background;

  for (int k = 0; k < 7; ++k) drawKnob(out, bitmap(bitmaps, 128), art.rect(kKnobs[k]), s.knobs[k]);
  const int filterTravel =
      art.px(editor::kFilterTypeTravelBottom) - art.px(editor::kFilterTypeTravelTop);
  drawSlider(out, background, bitmap(bitmaps, 119), art.rect(kFilterSlider),
             static_cast<int>((1.0f - s.filterType) * static_cast<float>(filterTravel)));

  const int digitIds[10] = {147, 148, 149, 152, 153, 154, 156, 157, 158, 159};
  for (int p = 0; p < 10; ++p)
    drawButton(out, bitmap(bitmaps, digitIds[p]), art.rect(kPatternButtons[p]),
               p == s.currentPattern);

  struct Momentary {
    Rect rect;
    int id;
  };
  // pressedButton indexes this order, 0 for copy and 3 for the first row's fill, so reordering the
  // entries changes which button appears pressed.
  const Momentary momentary[] = {
      {kCopyButton, 142},        {kPasteButton, 145},        {kClearPatternButton, 141},
      {kFillRowButtons[0], 143}, {kClearRowButtons[0], 141}, {kInvertRowButtons[0], 144},
      {kFillRowButtons[1], 143}, {kClearRowButtons[1], 141}, {kInvertRowButtons[1], 144},
      {kFillRowButtons[2], 143}, {kClearRowButtons[2], 141}, {kInvertRowButtons[2], 144},
  };
  for (int i = 0; i < 12; ++i)
    drawButton(out, bitmap(bitmaps, momentary[i].id), art.rect(momentary[i].rect),
               i == s.pressedButton);

  const Font displayFont(Weight::regular, art.scale.length(9));
  const Rect ground = art.rect(kDisplayGround);
  for (int d = 0; d < 8; ++d) {
    const Rect r = art.rect(kDisplays[d]);
    Canvas display = background.crop(
        {ground.left, ground.top, ground.left + r.width(), ground.top + r.height()});
    displayFont.draw(display, 1, r.height(), displayText(d, s), art.colours().displayText);
    out.paste(display, r.left, r.top);
  }

  // A bar image is twice its clear rows plus 3 high, so this offset lifts its top line to the
  // value's row. For 79 rows it is -38: on a 41-row slider, value 1 puts the line at row 0, while
  // value 0 gives -38 + 41 = 3 and puts it at row 41, just out of sight.
  const int barOffset = -(bitmap(bitmaps, 160).height() - 3) / 2;
  for (int row = 0; row < kStepRows; ++row)
    for (int step = 0; step < kStepColumns; ++step) {
      const int id = step == s.playingStep ? 162 : step % 2 == 0 ? 161 : 160;
      const float value = s.steps[row][step];
      const Rect r = art.rect(stepRect(row, step));
      drawSlider(out, background, bitmap(bitmaps, id), r,
                 barOffset + static_cast<int>((1.0f - value) * static_cast<float>(r.height())));
    }

  if (s.aboutOpen) {
    const Rect panel = art.rect(kPanel);
    out.paste(bitmap(bitmaps, 132), panel.left, panel.top);
  }
  return out;
}

}  // namespace artwork
