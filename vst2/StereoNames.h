// The names the stereo edition gives hosts, so that their automation lanes and preset lists
// can be told apart. The mono plug-in keeps its own answers (parameterName).
#pragma once

namespace gw {

// effGetEffectName and effGetProductString of the stereo edition.
constexpr const char* kStereoProductName = "Gatewright Stereo";

// Writes the stereo edition's name of parameter `index` into `text`, at most 8 characters
// and a terminating zero (kVstMaxParamStrLen bytes):
//   0..8     "Attack" ... "Filter", as the mono plug-in names them
//   9..21    "" (they store nothing)
//   22..31   "Pat 0" ... "Pat 9", as the panel labels the pattern buttons
//   32..79   "Vol 1" ... "Vol 16", "Cut 1" ..., "Rez 1" ...: the edit view, steps from 1
//   80..558  "P3V12": the pattern labelled 3, volume step 12 (C cutoff, R resonance)
//   others   ""
void stereoParameterName(int index, char* text);

}  // namespace gw
