// Every bitmap of the editor by resource id, with the file it is kept in, drawn for any
// scale and look. The 100 % Classic set is kept as BMP files (resources/bitmaps), the
// specified mono plug-in's own; every other set as PNG files in a folder of its own
// (resources/artwork/<look>-<percent>).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

struct BitmapResource {
  int id;
  std::string name;  // "118-background"
  std::function<Canvas(const Art&)> draw;
};

// The 22 bitmaps in the order of their ids.
const std::vector<BitmapResource>& bitmapResources();

// Draws all of them for the art's scale and look, keyed by id.
std::map<int, Canvas> drawAllBitmaps(const Art& art = {});

// Every set the editions carry: both looks at every offered scale, 100 % Classic first.
std::vector<Art> allArtSets();

}  // namespace artwork
