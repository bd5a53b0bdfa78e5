// The editor drawn off-screen by its own code, as a host's window would show it once it has
// settled (opened, painted, idled until nothing changes): for pictures of the editor in tools
// and tests. Needs no display; the program must link the editor's bitmaps
// (gw_embed_editor_bitmaps, or gw_embed_editor_artwork for every scale and look).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorLooks.h"

namespace gw {

class GateEffect;

// Which window to draw: the specified mono plug-in's 100 % Classic one by default; any other
// scale or look as the editions that offer them show it (a stereo instance).
struct EditorPictureStyle {
  int scalePercent = 100;  // one of kit::kOfferedScales
  Look look = Look::classic;
  bool isSpecifiedWindow() const { return scalePercent == 100 && look == Look::classic; }
};

struct EditorPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// Opens the editor of `effect` (built with its GateEditor) in an off-screen window, settles
// it, takes its picture and closes it again. An effect without editor gives an empty picture.
EditorPicture drawEditorPicture(GateEffect& effect);

// A fresh instance of the plug-in, with `bank` (a bank file's bytes) applied as the default
// bank is (empty: every program keeps its defaults), showing `program` (0..29), then
// `adjust` (may be empty) given the effect before the editor opens (parameters, a pattern).
// False with a reason when the bank is damaged or the program is outside 0..29.
// `style` other than the default draws a stereo instance at that scale and look.
bool drawEditorPicture(const std::vector<std::uint8_t>& bank, int program, EditorPicture& picture,
                       std::string& error, const std::function<void(GateEffect&)>& adjust = {},
                       const EditorPictureStyle& style = {});

}  // namespace gw
