#include "tools/artwork/SliderCap.h"

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"

namespace artwork {

Canvas drawSliderCap() {
  const int w = layout::kSliderCapWidth, h = layout::kSliderCapHeight;
  Canvas cap(w, h, kTransparent);
  // Face: lit from above, a little darker towards the bottom.
  for (int y = 1; y < h - 1; ++y)
    cap.horizontalLine(1, w - 2, y,
                       mix(Rgb{224, 226, 228}, Rgb{170, 172, 176}, (y - 1) / double(h - 3)));
  cap.horizontalLine(1, w - 2, 0, palette::kMetalLight);
  cap.verticalLine(0, 1, h - 2, palette::kMetalLight);
  cap.horizontalLine(1, w - 2, h - 1, Rgb{70, 72, 76});
  cap.verticalLine(w - 1, 1, h - 2, Rgb{70, 72, 76});
  cap.horizontalLine(2, w - 3, h - 2, Rgb{140, 142, 146});
  cap.verticalLine(w - 2, 2, h - 2, Rgb{140, 142, 146});
  // The grip line marks the value: a groove with its lit lower edge, at the cap's middle.
  const int mid = h / 2 - 1;
  cap.horizontalLine(2, w - 3, mid, Rgb{40, 42, 46});
  cap.horizontalLine(2, w - 3, mid + 1, Rgb{246, 246, 246});
  // The four corner pixels stay transparent, which rounds the cap.
  return cap;
}

}  // namespace artwork
