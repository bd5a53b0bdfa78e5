// The flat space of 559 parameters through which the host reaches the current program:
//   0..6   Attack, Release, Smooth, Factor, Shuffle, Cutoff, Rez
//   7      Pattern (value x 9 selects the current pattern)
//   8      Filter
//   9..21  nothing stored (the editor's action buttons use these tags)
//   22..31 pattern buttons: exactly 1.0 makes pattern index - 22 current
//   32..79 the current pattern's 48 steps (stored pattern and live copy)
//   80..558 every stored pattern directly; the very last stored value has no index of
//          its own and is reached only through the edit view.
#pragma once

namespace gw {

constexpr int kNumParameters = 559;
constexpr int kParamPattern = 7;
constexpr int kParamFilter = 8;
constexpr int kFirstPatternButton = 22;
constexpr int kFirstEditViewStep = 32;
constexpr int kFirstDirectStep = 80;
constexpr int kFirstIndexNotForEditor = 80;

}  // namespace gw
