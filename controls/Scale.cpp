/*
 * Snaps a factor to one of the offered percentages by a linear search that keeps the closest so
 * far.
 */
#include "controls/Scale.h"

#include <cmath>
#include <cstdlib>

namespace kit {

int nearestOfferedScale(double factor) {
  // The negated comparison also catches NaN.
  if (!(factor > 0.0) || !std::isfinite(factor)) return kOfferedScales.front();
  const double percent = factor * 100.0;
  int best = kOfferedScales.front();
  // The list ascends, so `<=` gives ties to the later entry: 1.125 is 12.5 from both 100 and 125,
  // and 125 wins.
  for (int offered : kOfferedScales)
    if (std::abs(percent - offered) <= std::abs(percent - best)) best = offered;
  return best;
}

}  // namespace kit
