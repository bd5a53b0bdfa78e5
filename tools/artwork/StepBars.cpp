/*
 * Paints a step slider's bar in the given colour below its transparent rows; the rectangle is
 * filled first, so that the line colour drawn after it stays on the side edges.
 */
#include "tools/artwork/StepBars.h"

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"

namespace artwork {

Canvas drawStepBar(Rgb barColour) {
  constexpr int clearRows = -layout::kStepBarOffset;  // 38
  Canvas bar(layout::kStepWidth, layout::kStepBarHeight, kTransparent);
  bar.fill({0, clearRows + 1, bar.width(), bar.height()}, barColour);
  bar.horizontalLine(0, bar.width() - 1, clearRows, palette::kStepLine);
  bar.verticalLine(0, clearRows, bar.height() - 1, palette::kStepLine);
  bar.verticalLine(bar.width() - 1, clearRows, bar.height() - 1, palette::kStepLine);
  return bar;
}

}  // namespace artwork
