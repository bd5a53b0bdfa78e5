// Where the editor's controls lie in its 600 × 198 window; the background is drawn to fit.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork::layout {

constexpr int kWidth = 600, kHeight = 198;

// The flat panel inside the metal frame; the about panel opens exactly over it.
constexpr Rect kPanel{15, 15, 478, 179};

constexpr Rect kKnobs[7] = {
    {498, 17, 529, 48},  {498, 61, 529, 92},  {498, 105, 529, 136}, {498, 149, 529, 180},
    {546, 61, 577, 92},  {546, 105, 577, 136}, {546, 149, 577, 180},
};
constexpr int kKnobSize = 31;
constexpr int kKnobFrames = 140;

constexpr Rect kFilterSlider{537, 15, 556, 56};
constexpr int kFilterTravel = 28;      // handle top from y 15 to y 43
constexpr int kSliderCapWidth = 19, kSliderCapHeight = 12;

// Step grid: column s of row r.
constexpr int kStepColumns = 16, kStepRows = 3;
constexpr int kStepLeft = 60, kStepPitch = 19, kStepWidth = 17;
constexpr int kStepTop = 30, kRowPitch = 50, kStepHeight = 41;
constexpr Rect stepRect(int row, int step) {
  return {kStepLeft + kStepPitch * step, kStepTop + kRowPitch * row,
          kStepLeft + kStepPitch * step + kStepWidth, kStepTop + kRowPitch * row + kStepHeight};
}
constexpr int kStepBarHeight = 79, kStepBarOffset = -38;  // handle drawn 38 rows above its top

constexpr Rect kPatternButtons[10] = {
    {398, 37, 407, 46}, {410, 37, 419, 46}, {422, 37, 431, 46}, {434, 37, 443, 46},
    {446, 37, 455, 46}, {398, 55, 407, 64}, {410, 55, 419, 64}, {422, 55, 431, 64},
    {434, 55, 443, 64}, {446, 55, 455, 64},
};
constexpr Rect kCopyButton{390, 72, 411, 81};
constexpr Rect kPasteButton{414, 72, 439, 81};
constexpr Rect kClearPatternButton{442, 72, 467, 81};
// Per pattern row: fill, clear, invert.
constexpr Rect kFillRowButtons[3] = {{27, 32, 48, 41}, {27, 81, 48, 90}, {27, 132, 48, 141}};
constexpr Rect kClearRowButtons[3] = {{27, 43, 52, 52}, {27, 92, 52, 101}, {27, 143, 52, 152}};
constexpr Rect kInvertRowButtons[3] = {{27, 54, 44, 63}, {27, 103, 44, 112}, {27, 154, 44, 163}};
constexpr int kButtonImageHeight = 9;

// Value displays, top to bottom; each copies kDisplayGround's corner of the background.
constexpr Rect kDisplays[8] = {
    {430, 102, 470, 109}, {430, 111, 470, 118}, {430, 120, 470, 127}, {430, 129, 470, 136},
    {430, 138, 470, 145}, {430, 147, 470, 154}, {430, 156, 453, 163}, {430, 165, 453, 172},
};
constexpr Rect kDisplayGround{420, 114, 460, 121};

constexpr Rect kAboutClick{454, 156, 471, 173};

}  // namespace artwork::layout
