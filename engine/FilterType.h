// The five filter types chosen by the Filter parameter, and the family each belongs to.
#pragma once

#include <cstdint>

namespace gw {

enum class FilterType { kLowPass1, kHighPass1, kLowPass2, kHighPass2, kBand };

// Values of filterFamily: which family ran last.
enum FilterFamily : std::int32_t { kNoFamily = 0, kTwoPoleFamily = 1, kLadderFamily = 2 };

// The bands of the Filter parameter: the lowest value of each type above "band". A value
// equal to a threshold belongs to the range above it. NaN fails every comparison and plays
// "band", like the lowest values.
constexpr float kHighPass2From = 0.2f;
constexpr float kLowPass2From = 0.4f;
constexpr float kHighPass1From = 0.6f;
constexpr float kLowPass1From = 0.8f;

inline FilterType filterTypeFor(float filter) {
  if (filter >= kLowPass1From) return FilterType::kLowPass1;
  if (filter >= kHighPass1From) return FilterType::kHighPass1;
  if (filter >= kLowPass2From) return FilterType::kLowPass2;
  if (filter >= kHighPass2From) return FilterType::kHighPass2;
  return FilterType::kBand;
}

// Whether `filter` selects `type`: the same answer as filterTypeFor(filter) == type, with
// at most two comparisons.
template <FilterType kType>
bool selectsType(float filter) {
  switch (kType) {
    case FilterType::kLowPass1: return filter >= kLowPass1From;
    case FilterType::kHighPass1: return filter >= kHighPass1From && !(filter >= kLowPass1From);
    case FilterType::kLowPass2: return filter >= kLowPass2From && !(filter >= kHighPass1From);
    case FilterType::kHighPass2: return filter >= kHighPass2From && !(filter >= kLowPass2From);
    case FilterType::kBand: return !(filter >= kHighPass2From);
  }
  return false;
}

inline FilterFamily familyOf(FilterType type) {
  return type == FilterType::kLowPass1 || type == FilterType::kHighPass1 ? kTwoPoleFamily
                                                                         : kLadderFamily;
}

}  // namespace gw
