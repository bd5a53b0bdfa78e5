// Which scale the editor opens at: the user's choice when it is not Auto; else the scale the
// host sets through its format's own call; else the system's. Each factor is rounded to the
// nearest offered scale. A host or system factor that is not a finite positive number (0, a
// negative, NaN, infinity) counts as not given; a huge one gives 200 %, a tiny one 100 %.
#pragma once

#include "editor/EditorPreferences.h"

namespace gw {

struct ScaleSources {
  int userPercent = EditorPreferences::kAutoScale;  // kAutoScale or an offered scale
  double hostFactor = 0.0;                          // 0: the host set none
  double systemFactor = 0.0;                        // 0: the system says nothing
};

// The percent of one of kit::kOfferedScales.
int chooseScale(const ScaleSources& sources);

// A host's factor as kept: itself when finite and positive, else 0 (not given).
double usableFactor(double factor);

}  // namespace gw
