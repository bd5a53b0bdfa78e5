// What every drawing of the artwork is drawn for: a scale and a look. Everything is laid out
// in units of the 100 % window and placed with the kit's own scale, so each edge the artwork
// draws lands on the pixel where the editor's control puts it.
#pragma once

#include <algorithm>
#include <string>

#include "controls/Scale.h"
#include "tools/artwork/Canvas.h"
#include "tools/artwork/Palette.h"

namespace artwork {

struct Art {
  kit::Scale scale;
  Look look = Look::classic;

  const Palette& colours() const { return paletteOf(look); }
  double s() const { return scale.factor(); }
  bool unscaled() const { return scale.percent() == 100; }
  // A layout coordinate in pixels.
  int px(int v) const { return scale.edge(v); }
  Rect rect(const Rect& r) const { return {px(r.left), px(r.top), px(r.right), px(r.bottom)}; }
  // The width of what is a one-pixel line at 100 %.
  int line() const { return std::max(1, scale.length(1)); }
  // "classic-150"
  std::string name() const {
    return std::string(gw::lookName(look)) + "-" + std::to_string(scale.percent());
  }
};

}  // namespace artwork
