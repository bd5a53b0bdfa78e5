// The editor window's layout: its bitmaps, colours and the place, tag and picture of every
// control, in the order the controls are created (which is also the order they are drawn
// in, so the about panel, created last, lies above everything).
#pragma once

#include <array>
#include <cstdint>

#include "controls/Geometry.h"
#include "model/Parameters.h"

namespace gw::layout {

// The window's size, which the host reads before the window is opened; the background
// bitmap is drawn this size.
constexpr int kEditorWidth = 600;
constexpr int kEditorHeight = 198;

// Bitmap resource ids.
constexpr int kBackgroundBitmap = 118;
constexpr int kSliderCapBitmap = 119;
constexpr int kKnobStripBitmap = 128;
constexpr int kAboutBitmap = 132;
constexpr int kClearBitmap = 141;
constexpr int kCopyBitmap = 142;
constexpr int kFillBitmap = 143;
constexpr int kInvertBitmap = 144;
constexpr int kPasteBitmap = 145;
constexpr int kOddStepBarBitmap = 160;
constexpr int kEvenStepBarBitmap = 161;
constexpr int kPlayingStepBarBitmap = 162;
// The digits 0 to 9 of the pattern buttons.
constexpr std::array<int, 10> kDigitBitmaps = {147, 148, 149, 152, 153, 154, 156, 157, 158, 159};

// The 21 bitmaps that opening the editor loads after the background, in the order it loads
// (and closing releases) them; closing releases the background last.
constexpr int kLoadedBitmapCount = 21;
constexpr std::array<int, kLoadedBitmapCount> kBitmapLoadOrder = {
    119, 141, 142, 143, 144, 145, 128, 132, 147, 148, 149,
    152, 153, 154, 156, 157, 158, 159, 160, 161, 162};

constexpr kit::Rgb kDisplayFillColour{156, 176, 166};  // the panel colour
constexpr kit::Rgb kDisplayTextColour{91, 101, 96};

// Every control's tag is the index of the parameter it shows, or for the action buttons and
// the about panel one of the tags that the parameter space keeps free (model/Parameters.h).
constexpr int kKnobCount = kKnobParameterCount;
constexpr int kDisplayCount = kSoundParameterCount;
constexpr int kPatternButtonCount = kFirstEditViewStep - kFirstPatternButton;
constexpr int kGridRows = 3;
constexpr int kGridColumns = 16;
constexpr int kStepSliderCount = kGridRows * kGridColumns;

// Knob of parameter 0..6 (Attack .. Rez): a 140-frame film strip of 31 x 31 pictures.
constexpr int kKnobFrames = 140;
constexpr int kKnobFrameHeight = 31;
constexpr std::array<kit::Rect, kKnobCount> kKnobRects = {{
    {498, 17, 529, 48},
    {498, 61, 529, 92},
    {498, 105, 529, 136},
    {498, 149, 529, 180},
    {546, 61, 577, 92},
    {546, 105, 577, 136},
    {546, 149, 577, 180},
}};

// The filter-type slider (parameter 8): its handle travels from y 15 to y 43.
constexpr kit::Rect kFilterTypeSliderRect{537, 15, 556, 56};
constexpr int kFilterTypeTravelTop = 15;
constexpr int kFilterTypeTravelBottom = 43;

// Pattern button p (tag kFirstPatternButton + p): two rows of five.
constexpr std::array<kit::Rect, kPatternButtonCount> kPatternButtonRects = {{
    {398, 37, 407, 46},
    {410, 37, 419, 46},
    {422, 37, 431, 46},
    {434, 37, 443, 46},
    {446, 37, 455, 46},
    {398, 55, 407, 64},
    {410, 55, 419, 64},
    {422, 55, 431, 64},
    {434, 55, 443, 64},
    {446, 55, 455, 64},
}};

// The twelve momentary buttons, in the order they are created.
enum class ButtonRole { copy, paste, clearPattern, fillRow, clearRow, invertRow };
struct MomentaryButtonSpec {
  ButtonRole role;
  int row;  // 0..2 for the row buttons, -1 for the pattern buttons
  int tag;
  kit::Rect rect;
  int bitmap;
};
constexpr int kMomentaryButtonCount = 12;
constexpr int kButtonImageHeight = 9;
constexpr std::array<MomentaryButtonSpec, kMomentaryButtonCount> kMomentaryButtons = {{
    {ButtonRole::copy, -1, kCopyTag, {390, 72, 411, 81}, kCopyBitmap},
    {ButtonRole::paste, -1, kPasteTag, {414, 72, 439, 81}, kPasteBitmap},
    {ButtonRole::clearPattern, -1, kClearPatternTag, {442, 72, 467, 81}, kClearBitmap},
    {ButtonRole::fillRow, 0, rowButtonTag(0, RowCommand::fill), {27, 32, 48, 41}, kFillBitmap},
    {ButtonRole::clearRow, 0, rowButtonTag(0, RowCommand::clear), {27, 43, 52, 52}, kClearBitmap},
    {ButtonRole::invertRow,
     0,
     rowButtonTag(0, RowCommand::invert),
     {27, 54, 44, 63},
     kInvertBitmap},
    {ButtonRole::fillRow, 1, rowButtonTag(1, RowCommand::fill), {27, 81, 48, 90}, kFillBitmap},
    {ButtonRole::clearRow, 1, rowButtonTag(1, RowCommand::clear), {27, 92, 52, 101}, kClearBitmap},
    {ButtonRole::invertRow,
     1,
     rowButtonTag(1, RowCommand::invert),
     {27, 103, 44, 112},
     kInvertBitmap},
    {ButtonRole::fillRow, 2, rowButtonTag(2, RowCommand::fill), {27, 132, 48, 141}, kFillBitmap},
    {ButtonRole::clearRow, 2, rowButtonTag(2, RowCommand::clear), {27, 143, 52, 152}, kClearBitmap},
    {ButtonRole::invertRow,
     2,
     rowButtonTag(2, RowCommand::invert),
     {27, 154, 44, 163},
     kInvertBitmap},
}};

// The status displays' rectangles, top to bottom.
constexpr std::array<kit::Rect, kDisplayCount> kDisplayRects = {{
    {430, 102, 470, 109},
    {430, 111, 470, 118},
    {430, 120, 470, 127},
    {430, 129, 470, 136},
    {430, 138, 470, 145},
    {430, 147, 470, 154},
    {430, 156, 453, 163},
    {430, 165, 453, 172},
}};

// The status displays, top to bottom: where each lies and which parameter it shows (in the
// text of that parameter's descriptor, kParameters).
struct DisplaySpec {
  kit::Rect rect;
  int parameter;
};
constexpr std::array<DisplaySpec, kDisplayCount> kDisplays = {{
    {kDisplayRects[0], kParamFilter},
    {kDisplayRects[1], kParamAttack},
    {kDisplayRects[2], kParamRelease},
    {kDisplayRects[3], kParamSmooth},
    {kDisplayRects[4], kParamFactor},
    {kDisplayRects[5], kParamShuffle},
    {kDisplayRects[6], kParamCutoff},
    {kDisplayRects[7], kParamRez},
}};
// The display of a sound parameter, or -1.
constexpr int displayOf(int parameter) {
  for (int i = 0; i < kDisplayCount; ++i)
    if (kDisplays[i].parameter == parameter) return i;
  return -1;
}
// Every display copies this point of the background (plain panel colour) under its text.
constexpr kit::Point kDisplayBackgroundOffset{420, 114};
// The part of the background that the widest display copies, which the artwork keeps plain.
constexpr kit::Rect kDisplayBackgroundRect{kDisplayBackgroundOffset.x, kDisplayBackgroundOffset.y,
                                           kDisplayBackgroundOffset.x + 40,
                                           kDisplayBackgroundOffset.y + 7};
constexpr int kDisplayFontId = 6;  // 9 pixels

// Step slider i (row i / 16, step i % 16; tag kFirstEditViewStep + i): 17 x 41 pixels at a pitch of
// 19 across and 50 down. Its travel is its own height; its 79-row bar is lifted by 38 rows, so that
// only the part below the bar's top line shows.
constexpr int kStepTravel = 41;
constexpr int kStepBarOffsetY = -38;
constexpr int kStepLeft = 60, kStepPitch = 19, kStepWidth = 17;
constexpr int kStepTop = 30, kRowPitch = 50;
constexpr kit::Rect stepSliderRect(int i) {
  const int x = kStepLeft + kStepPitch * (i % kGridColumns);
  const int y = kStepTop + kRowPitch * (i / kGridColumns);
  return {x, y, x + kStepWidth, y + kStepTravel};
}
// The bar bitmap of a column when it is not the one being played.
constexpr int stepBarBitmap(int column) {
  return column % 2 == 0 ? kEvenStepBarBitmap : kOddStepBarBitmap;
}

// The about panel: a click area over the question mark; opened, it covers `kAboutDisplayRect`.
constexpr kit::Rect kAboutClickRect{454, 156, 471, 173};
constexpr kit::Rect kAboutDisplayRect{15, 15, 478, 179};

}  // namespace gw::layout
