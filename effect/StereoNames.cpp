/*
 * Builds a parameter's name in a local buffer, in the form its index range calls for, then copies
 * it with a length limit into the caller's text.
 */
#include "effect/StereoNames.h"

#include <cstdio>

#include "effect/ParameterMap.h"
#include "vst/HostText.h"
#include "vst/vst2.h"

namespace gw {

void stereoParameterName(int index, char* text) {
  static const char kRowLetters[kPatternRows] = {'V', 'C', 'R'};
  static const char* const kRowWords[kPatternRows] = {"Vol", "Cut", "Rez"};
  char name[16] = "";
  if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    std::snprintf(name, sizeof name, "Pat %d", index - kFirstPatternButton);
  } else if (index >= kFirstEditViewStep && index < kFirstDirectStep) {
    const int k = index - kFirstEditViewStep;
    std::snprintf(name, sizeof name, "%s %d", kRowWords[k / kStepsPerRow], k % kStepsPerRow + 1);
  } else if (index >= kFirstDirectStep && index < kNumParameters) {
    // Index 289 gives k = 209: pattern 4, offset 17 within it, hence row 1 and step 2, "P4C2".
    const int k = index - kFirstDirectStep;
    const int step = k % kStepsPerPattern;
    std::snprintf(name, sizeof name, "P%d%c%d", k / kStepsPerPattern,
                  kRowLetters[step / kStepsPerRow], step % kStepsPerRow + 1);
  } else {
    // Negative, unassigned and too large indices also land here and get an empty name.
    vst::copyHostText(name, parameterName(index), sizeof name);
  }
  vst::copyHostText(text, name, vst::kVstMaxParamStrLen);
}

}  // namespace gw
