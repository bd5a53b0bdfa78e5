// The editor's two looks. Classic is the specified panel; Clear keeps its layout and its
// metal and makes values, steps and the playing column readable at a glance. The artwork
// tool draws every bitmap in both; the editor sets the value displays' colours from here.
#pragma once

#include "controls/Geometry.h"

namespace gw {

enum class Look { classic, clear };

struct LookColours {
  kit::Rgb displayFill;  // the panel colour, the fill and border of the value displays
  kit::Rgb displayText;  // text of the value displays
  kit::Rgb focus;        // the mark round the control dragged last; classic shows none
  bool showsFocus;
};

constexpr LookColours lookColours(Look look) {
  return look == Look::clear ? LookColours{{156, 176, 166}, {18, 24, 21}, {168, 34, 22}, true}
                             : LookColours{{156, 176, 166}, {91, 101, 96}, {0, 0, 0}, false};
}

// Lowercase names, as the settings file and the renderer spell them.
constexpr const char* lookName(Look look) { return look == Look::clear ? "clear" : "classic"; }

}  // namespace gw
