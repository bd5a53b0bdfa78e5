// Where the artwork of each look and scale lies among the bitmap resources: the 100 % Classic
// set under the bitmaps' own ids (118 ... 162), every other set under the same ids plus a
// thousand times its number (clear-200 background: 9118). The mono plug-in carries only the
// first; every other edition carries all ten (gw_embed_editor_artwork in CMake, whose list of
// folders is in this order).
#pragma once

#include "controls/Scale.h"
#include "editor/EditorLooks.h"

namespace gw {

constexpr int kArtworkSetCount = 10;
constexpr int kArtworkSetStride = 1000;

// 0 for 100 % Classic, 1..4 for Classic at 125 .. 200 %, 5..9 for Clear at 100 .. 200 %.
constexpr int artworkSet(Look look, const kit::Scale& scale) {
  int index = 0;
  for (int i = 0; i < static_cast<int>(kit::kOfferedScales.size()); ++i)
    if (kit::kOfferedScales[i] == scale.percent()) index = i;
  return (look == Look::clear ? 5 : 0) + index;
}

constexpr int artworkResourceId(int bitmapId, Look look, const kit::Scale& scale) {
  return bitmapId + kArtworkSetStride * artworkSet(look, scale);
}

}  // namespace gw
