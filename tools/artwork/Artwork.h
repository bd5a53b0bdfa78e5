// Every bitmap of the editor by resource id, with the file it is kept in.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/artwork/Canvas.h"

namespace artwork {

struct BitmapResource {
  int id;
  std::string fileName;  // "118-background.bmp"
  std::function<Canvas()> draw;
};

// The 22 bitmaps in the order of their ids.
const std::vector<BitmapResource>& bitmapResources();

// Draws all of them, keyed by id.
std::map<int, Canvas> drawAllBitmaps();

}  // namespace artwork
