// A tangent in double precision that does not depend on the platform's maths library, so
// the filter's coefficients have the same bits on every operating system.
#pragma once

namespace gw {

// Accurate to about half a unit in the last place of a double for |angle| up to 0.55
// (the filter's angles lie in 0.0235..0.527); elsewhere reduced by quarter turns and still
// accurate to a few units of a double. NaN and infinities give NaN.
double ownTangent(double angle);

}  // namespace gw
