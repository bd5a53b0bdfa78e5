// The five filter types chosen by the Filter parameter, and the family each belongs to.
#pragma once

#include <cstdint>

namespace gw {

enum class FilterType { kLowPass1, kHighPass1, kLowPass2, kHighPass2, kBand };

// Values of filterFamily: which family ran last.
enum FilterFamily : std::int32_t { kNoFamily = 0, kTwoPoleFamily = 1, kLadderFamily = 2 };

// A value equal to a threshold belongs to the range above it. NaN fails every comparison
// and plays "band", like the lowest values.
inline FilterType filterTypeFor(float filter) {
  if (filter >= 0.8f) return FilterType::kLowPass1;
  if (filter >= 0.6f) return FilterType::kHighPass1;
  if (filter >= 0.4f) return FilterType::kLowPass2;
  if (filter >= 0.2f) return FilterType::kHighPass2;
  return FilterType::kBand;
}

// Whether `filter` selects `type`: the same answer as filterTypeFor(filter) == type, with
// at most two comparisons.
template <FilterType kType>
bool selectsType(float filter) {
  switch (kType) {
    case FilterType::kLowPass1: return filter >= 0.8f;
    case FilterType::kHighPass1: return filter >= 0.6f && !(filter >= 0.8f);
    case FilterType::kLowPass2: return filter >= 0.4f && !(filter >= 0.6f);
    case FilterType::kHighPass2: return filter >= 0.2f && !(filter >= 0.4f);
    case FilterType::kBand: return !(filter >= 0.2f);
  }
  return false;
}

inline FilterFamily familyOf(FilterType type) {
  return type == FilterType::kLowPass1 || type == FilterType::kHighPass1 ? kTwoPoleFamily
                                                                         : kLadderFamily;
}

}  // namespace gw
