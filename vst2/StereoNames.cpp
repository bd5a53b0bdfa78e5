/*
 * Fetches the neutral parameter name into a local buffer, then copies it within the host's limit.
 */
#include "vst2/StereoNames.h"

#include "model/ParameterFacts.h"
#include "vst/HostText.h"
#include "vst/vst2.h"

namespace gw {

void stereoParameterName(int index, char* text) {
  char name[kParameterTextSize];
  neutralParameterName(index, name);
  vst::copyHostText(text, name, vst::kVstMaxParamStrLen);
}

}  // namespace gw
