// A picture of the whole editor put together from its bitmaps the way its controls draw
// them, to judge the artwork before it reaches a host.
#pragma once

#include <map>

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

struct PreviewState {
  float knobs[7] = {0.25f, 0.12f, 0.4f, 0.5f, 0.0f, 0.8f, 0.35f};
  float filterType = 0.7f;
  float steps[3][16] = {};
  int playingStep = 6;
  int currentPattern = 3;
  int pressedButton = -1;  // index into the momentary buttons, -1 for none
  bool aboutOpen = false;
};

// A lively pattern for the preview.
PreviewState demoPreviewState();

// The bitmaps must be the ones drawn for `art`.
Canvas composeEditor(const std::map<int, Canvas>& bitmaps, const PreviewState& state,
                     const Art& art = {});

}  // namespace artwork
