// The last stage of a sample: the gate gain slews towards the played step's level, the
// gated filter output is limited to -1..1, and the result is mixed with the dry input. The
// gain depends only on the steps, so the channels of a block share it.
#pragma once

#include "engine/Lanes.h"
#include "engine/Slew.h"

namespace gw {

class GateStage {
 public:
  // Moves the gain towards `gateTarget` by at most `releaseStep` (> 0); returns the new gain.
  float advance(float gateTarget, float releaseStep) {
    gateLevel_ = slewTowards(gateLevel_, gateTarget, releaseStep);
    return gateLevel_;
  }

  // The limited wet sample for filter output `filtered` at gain `gateLevel`, in every
  // channel of V (a float, or the lanes of engine/Lanes.h).
  template <typename V>
  static V wet(float gateLevel, V filtered) {
    return limitToPlusMinusOne(gateLevel * filtered);
  }

  // `attack` is the share of the wet signal; the dry share is not limited.
  template <typename V>
  static V mix(V dry, V wet, float attack) {
    return (1.0f - attack) * dry + attack * wet;
  }

  float gateLevel() const { return gateLevel_; }

 private:
  float gateLevel_ = 0.0f;
};

}  // namespace gw
