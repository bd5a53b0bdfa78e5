// Plays material through one program of an instance, the way a sequencer would: blocks of
// 512 samples with the transport playing from the start of the song at a fixed tempo.
#pragma once

#include <vector>

#include "host/Host.h"

namespace bank {

constexpr double kSampleRate = 44100.0;
constexpr double kTempo = 128.0;
// Samples per beat as the plug-in counts them at this tempo and rate.
constexpr int kBeatSamples = 20672;
constexpr int kBarSamples = 4 * kBeatSamples;

// Prepares `host` before instantiation: it reports its tempo and play state.
void answerAsPlayingSequencer(host::Host& host);

// The first output of `program` over `input`, rendered from song position 0.
std::vector<float> renderProgram(host::Host& host, host::Plugin& plugin, int program,
                                 const std::vector<float>& input);

}  // namespace bank
