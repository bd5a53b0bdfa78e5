// A fixed, seeded song played through a plug-in instance: tempo changes, transport starts
// and stops at moved and unmoved positions, every filter type, Shuffle, pattern changes,
// step edits and block sizes from 0 up, in both processing calls. The hash of every output
// sample's bits identifies the result exactly.
#pragma once

#include <cstdint>

#include "host/Host.h"

namespace golden {

struct ScenarioResult {
  std::uint64_t hash;          // FNV-1a over the bits of both outputs of every block
  std::int64_t samples;        // samples rendered
  int automations;             // audioMasterAutomate calls received during the song
  bool finite;                 // every output sample was finite
  double rms;                  // level of the first output over the song
};

ScenarioResult playScenario(host::Host& host, host::Plugin& plugin);

}  // namespace golden
