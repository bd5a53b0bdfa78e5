// A fixed, seeded song played through a plug-in instance: tempo changes, transport starts
// and stops at moved and unmoved positions, every filter type, Shuffle, pattern changes,
// step edits and block sizes from 0 up, in both processing calls. The hash of every output
// sample's bits identifies the result exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Host.h"

namespace golden {

struct ScenarioResult {
  std::uint64_t hash;    // FNV-1a over the bits of both outputs of every block
  std::int64_t samples;  // samples rendered
  int automations;       // audioMasterAutomate calls received during the song
  bool finite;           // every output sample was finite
  double rms;            // level of the first output over the song
};

// The song played through one plug-in, its input (the chord) on both inputs.
ScenarioResult playScenario(host::Host& host, host::Plugin& plugin);

// The song's two signals: the chord of playScenario, and noise with bursts of NaN and
// infinities, drawn apart from the song's own dice so that the song stays the same.
enum class Signal { kChord, kNoiseWithBursts };

// One instance playing the song: which signal feeds each input, and what each output holds
// before an accumulating call adds to it.
struct Performer {
  host::Host* host;
  host::Plugin* plugin;
  Signal inputs[2];
  float priorOutput[2];
};

struct PerformedOutputs {
  ScenarioResult result;
  std::vector<float> outputs[2];  // every sample of both outputs, in order
};

// The song played through every performer at once, block by block, with the same
// parameter changes, transport and processing call for all.
std::vector<PerformedOutputs> playScenario(const std::vector<Performer>& performers);

}  // namespace golden
