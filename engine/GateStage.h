// The last stage of a sample: the gate gain slews towards the played step's level, the
// gated filter output is limited to -1..1, and the result is mixed with the dry input.
#pragma once

#include "engine/Slew.h"

namespace gw {

class GateStage {
 public:
  // The limited wet sample for filter output `filtered`; `releaseStep` > 0.
  float wet(float filtered, float gateTarget, float releaseStep) {
    gateLevel_ = slewTowards(gateLevel_, gateTarget, releaseStep);
    float wet = gateLevel_ * filtered;
    wet = wet > 1.0f ? 1.0f : wet;  // selects, not branches: a min and a max
    wet = wet < -1.0f ? -1.0f : wet;
    return wet;
  }

  // `attack` is the share of the wet signal; the dry share is not limited.
  static float mix(float dry, float wet, float attack) {
    return (1.0f - attack) * dry + attack * wet;
  }

  float gateLevel() const { return gateLevel_; }

 private:
  float gateLevel_ = 0.0f;
};

}  // namespace gw
