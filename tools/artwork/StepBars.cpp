#include "tools/artwork/StepBars.h"

#include <algorithm>
#include <climits>

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"

namespace artwork {

namespace {

// The narrowest column and the longest travel of the step grid at the art's scale.
struct GridExtent {
  int width = INT_MAX, travel = 0;
};
GridExtent gridExtent(const Art& art) {
  GridExtent e;
  for (int row = 0; row < layout::kStepRows; ++row)
    for (int step = 0; step < layout::kStepColumns; ++step) {
      const Rect r = art.rect(layout::stepRect(row, step));
      e.width = std::min(e.width, r.width());
      e.travel = std::max(e.travel, r.height());
    }
  return e;
}

}  // namespace

// At 100 % the travel is 41 rows and 38 of the bar's 79 rows are clear.
int stepBarClearRows(const Art& art) { return gridExtent(art).travel - 3; }

Canvas drawStepBar(const Art& art, Rgb barColour) {
  const GridExtent extent = gridExtent(art);
  const int clearRows = stepBarClearRows(art), line = art.line();
  Canvas bar(extent.width, 2 * clearRows + 3, kTransparent);
  bar.fill({0, clearRows + line, bar.width(), bar.height()}, barColour);
  const Rgb edge = art.colours().stepLine;
  for (int i = 0; i < line; ++i) {
    bar.horizontalLine(0, bar.width() - 1, clearRows + i, edge);
    bar.verticalLine(i, clearRows, bar.height() - 1, edge);
    bar.verticalLine(bar.width() - 1 - i, clearRows, bar.height() - 1, edge);
  }
  return bar;
}

}  // namespace artwork
