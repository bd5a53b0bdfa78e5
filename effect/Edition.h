// What tells the plug-in's editions apart. Everything else, from the parameters and programs
// to the default bank, its loader and its messages, is one code path for both.
#pragma once

#include "vst/vst2.h"

namespace gw {

// One edition's identity and answers. An answer that is null here is the mono plug-in's.
struct Edition {
  vst::int32 uniqueId;
  // Channels the engine processes: 1 reads the first input and silences the second output;
  // 2 processes each input into its output as the mono plug-in processes its first.
  int channels;
  // effGetEffectName and effGetProductString; null answers 0 with nothing written.
  const char* name;
  // Names hosts can show: every automation lane named in effGetParamName (stereoParameterName)
  // and effGetProgramNameIndexed answered. Without, the mono plug-in's answers.
  bool namesEveryLane;
};

// The mono plug-in: 'BLgw', one channel, no name answers.
constexpr Edition kMonoEdition{vst::fourCharCode('B', 'L', 'g', 'w'), 1, nullptr, false};

// Gatewright Stereo, for stereo tracks and busses: the same gate on both channels.
constexpr Edition kStereoEdition{vst::fourCharCode('B', 'L', 'g', 's'), 2, "Gatewright Stereo",
                                 true};

}  // namespace gw
