/*
 * Turns a filter type known only at run time into the matching compile-time variant for one sample
 * of channel 0. The family is selected before filtering, so a change of family starts from cleared
 * memories.
 */
#include "engine/StepFilter.h"

namespace gw {

float StepFilter::process(float x, float cutoffTarget, float rezTarget, float filter,
                          float smoothStep) {
  const FilterType type = filterTypeFor(filter);
  selectFamily(type);
  switch (type) {
    case FilterType::kLowPass1:
      return process<FilterType::kLowPass1>(x, cutoffTarget, rezTarget, smoothStep);
    case FilterType::kHighPass1:
      return process<FilterType::kHighPass1>(x, cutoffTarget, rezTarget, smoothStep);
    case FilterType::kLowPass2:
      return process<FilterType::kLowPass2>(x, cutoffTarget, rezTarget, smoothStep);
    case FilterType::kHighPass2:
      return process<FilterType::kHighPass2>(x, cutoffTarget, rezTarget, smoothStep);
    // Leaves the switch for the return below it, so every path returns a value.
    case FilterType::kBand: break;
  }
  return process<FilterType::kBand>(x, cutoffTarget, rezTarget, smoothStep);
}

}  // namespace gw
