#include "tools/artwork/SliderCap.h"

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"

namespace artwork {

Canvas drawSliderCap(const Art& art) {
  const int w = art.scale.length(layout::kSliderCapWidth);
  const int h = art.scale.length(layout::kSliderCapHeight);
  const int line = art.line();
  Canvas cap(w, h, kTransparent);
  // Face: lit from above, a little darker towards the bottom.
  for (int y = line; y < h - line; ++y)
    cap.horizontalLine(
        line, w - 1 - line, y,
        mix(Rgb{224, 226, 228}, Rgb{170, 172, 176}, (y - line) / double(h - 3 * line)));
  for (int i = 0; i < line; ++i) {
    cap.horizontalLine(line, w - 1 - line, i, palette::kMetalLight);
    cap.verticalLine(i, line, h - 1 - line, palette::kMetalLight);
    cap.horizontalLine(line, w - 1 - line, h - 1 - i, Rgb{70, 72, 76});
    cap.verticalLine(w - 1 - i, line, h - 1 - line, Rgb{70, 72, 76});
  }
  for (int i = 0; i < line; ++i) {
    cap.horizontalLine(2 * line, w - 1 - 2 * line, h - 1 - line - i, Rgb{140, 142, 146});
    cap.verticalLine(w - 1 - line - i, 2 * line, h - 1 - line, Rgb{140, 142, 146});
  }
  // The grip line marks the value: a groove with its lit lower edge, at the cap's middle
  // (the groove's last row is the row the filter names' leaders start from).
  const int mid = h / 2 - 1;
  for (int i = 0; i < line; ++i) {
    cap.horizontalLine(2 * line, w - 1 - 2 * line, mid - i, Rgb{40, 42, 46});
    cap.horizontalLine(2 * line, w - 1 - 2 * line, mid + 1 + i, Rgb{246, 246, 246});
  }
  // The four corners stay transparent, which rounds the cap.
  return cap;
}

}  // namespace artwork
