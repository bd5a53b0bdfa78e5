// Test material for the factory programs: a sustained chord pad, rich in harmonics from
// the bass to the treble, so that every gate and every filter type has something to shape.
#pragma once

#include <vector>

namespace bank {

// A minor seventh chord of band-limited, slightly detuned sawtooth voices, peaking near
// -9 dBFS, steady from the first sample to the last. The same samples on every platform up
// to the last bit of the sine function.
std::vector<float> sustainedChordPad(int frames, double sampleRate);

}  // namespace bank
