/*
 * Tries the user's, the host's and the system's scale in turn and answers with the first usable
 * one.
 */
#include "editor/ScaleChoice.h"

#include <cmath>

#include "controls/Scale.h"

namespace gw {

double usableFactor(double factor) { return std::isfinite(factor) && factor > 0.0 ? factor : 0.0; }

int chooseScale(const ScaleSources& s) {
  // A percent that matches no offered scale falls through to the factors.
  for (int offered : kit::kOfferedScales)
    if (s.userPercent == offered) return offered;
  if (usableFactor(s.hostFactor) > 0.0) return kit::nearestOfferedScale(s.hostFactor);
  if (usableFactor(s.systemFactor) > 0.0) return kit::nearestOfferedScale(s.systemFactor);
  return kit::kOfferedScales.front();
}

}  // namespace gw
