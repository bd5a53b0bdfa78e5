// A tangent in double precision that does not depend on the platform's maths library, so
// the filter's coefficients have the same bits on every operating system.
#pragma once

#include <emmintrin.h>

namespace gw {

// Accurate to about half a unit in the last place of a double for |angle| up to 0.55
// (the filter's angles lie in 0.0235..0.527); elsewhere reduced by quarter turns and still
// accurate to a few units of a double. NaN and infinities give NaN.
double ownTangent(double angle);

// ownTangent of both lanes at once: each lane takes the same operations in the same order,
// so each gets the bits ownTangent gives it (lanes beyond the series' range take ownTangent).
__m128d ownTangentPair(__m128d angles);

}  // namespace gw
