// Where the editor's controls lie in its window, as the editor lays them out
// (editor/EditorLayout.h), in the artwork's own rectangles; the background is drawn to fit,
// so a control moved there moves its artwork too. What only the artwork knows (the sizes of
// the bitmaps it draws for the controls) is kept here.
#pragma once

#include <array>
#include <cstddef>

#include "editor/EditorLayout.h"
#include "tools/artwork/Canvas.h"

namespace artwork::layout {

namespace editor = gw::layout;

constexpr Rect fromEditor(kit::Rect r) { return {r.left, r.top, r.right, r.bottom}; }

template <std::size_t N>
constexpr std::array<Rect, N> fromEditor(const std::array<kit::Rect, N>& rects) {
  std::array<Rect, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = fromEditor(rects[i]);
  return out;
}

constexpr int kWidth = editor::kEditorWidth, kHeight = editor::kEditorHeight;

// The flat panel inside the metal frame; the about panel opens exactly over it.
constexpr Rect kPanel = fromEditor(editor::kAboutDisplayRect);

constexpr std::array<Rect, editor::kKnobCount> kKnobs = fromEditor(editor::kKnobRects);
constexpr int kKnobSize = editor::kKnobFrameHeight;
constexpr int kKnobFrames = editor::kKnobFrames;

constexpr Rect kFilterSlider = fromEditor(editor::kFilterTypeSliderRect);
constexpr int kFilterTravel = editor::kFilterTypeTravelBottom - editor::kFilterTypeTravelTop;
constexpr int kSliderCapWidth = 19, kSliderCapHeight = 12;

// Step grid: column s of row r.
constexpr int kStepColumns = editor::kGridColumns, kStepRows = editor::kGridRows;
constexpr int kStepWidth = editor::kStepWidth, kStepHeight = editor::kStepTravel;
constexpr Rect stepRect(int row, int step) {
  return fromEditor(editor::stepSliderRect(row * kStepColumns + step));
}
// The bar is drawn this many rows above the slider's top: its upper part is transparent.
constexpr int kStepBarHeight = 79, kStepBarOffset = editor::kStepBarOffsetY;

constexpr std::array<Rect, editor::kPatternButtonCount> kPatternButtons =
    fromEditor(editor::kPatternButtonRects);

// The momentary button of `role` (for the row buttons, of pattern row `row`).
constexpr Rect momentaryButton(editor::ButtonRole role, int row = -1) {
  for (const editor::MomentaryButtonSpec& b : editor::kMomentaryButtons)
    if (b.role == role && b.row == row) return fromEditor(b.rect);
  return {};
}
constexpr Rect kCopyButton = momentaryButton(editor::ButtonRole::copy);
constexpr Rect kPasteButton = momentaryButton(editor::ButtonRole::paste);
constexpr Rect kClearPatternButton = momentaryButton(editor::ButtonRole::clearPattern);
// Per pattern row: fill, clear, invert.
constexpr Rect kFillRowButtons[3] = {momentaryButton(editor::ButtonRole::fillRow, 0),
                                     momentaryButton(editor::ButtonRole::fillRow, 1),
                                     momentaryButton(editor::ButtonRole::fillRow, 2)};
constexpr Rect kClearRowButtons[3] = {momentaryButton(editor::ButtonRole::clearRow, 0),
                                      momentaryButton(editor::ButtonRole::clearRow, 1),
                                      momentaryButton(editor::ButtonRole::clearRow, 2)};
constexpr Rect kInvertRowButtons[3] = {momentaryButton(editor::ButtonRole::invertRow, 0),
                                       momentaryButton(editor::ButtonRole::invertRow, 1),
                                       momentaryButton(editor::ButtonRole::invertRow, 2)};
constexpr int kButtonImageHeight = editor::kButtonImageHeight;

// Value displays, top to bottom; each copies kDisplayGround's corner of the background.
constexpr std::array<Rect, editor::kDisplayCount> kDisplays = fromEditor(editor::kDisplayRects);
constexpr Rect kDisplayGround = fromEditor(editor::kDisplayBackgroundRect);

constexpr Rect kAboutClick = fromEditor(editor::kAboutClickRect);

}  // namespace artwork::layout
