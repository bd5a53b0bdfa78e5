// The demo material: a sustained chord pad, synthesised here (detuned band-limited saws
// through a gentle low-pass, soft attack), four bars at 128 bpm in stereo. Only
// arithmetic, no library maths, so every build makes the same samples.
#pragma once

#include "tools/render/AudioStream.h"

namespace render {

constexpr double kDemoBpm = 128.0;
constexpr int kDemoBars = 4;

AudioData synthesiseDemoPad(double sampleRate = 44100.0);

}  // namespace render
