// The linear slew shared by the gate and the filter's cutoff and resonance: a level moves
// towards its target by at most `maxStep` per sample and lands on it exactly.
#pragma once

#include <cmath>

namespace gw {

inline float slewTowards(float level, float target, float maxStep) {
  const float diff = level - target;
  if (std::fabs(diff) > maxStep) {
    return std::signbit(diff) ? level + maxStep : level - maxStep;
  }
  return target;
}

}  // namespace gw
