// The picture of a render: input and output waveforms (min/max envelopes) over time, with
// the step grid and bar lines of the song position as the transport played it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Transport.h"
#include "tools/render/AudioStream.h"

namespace render {

struct PlotSpec {
  const AudioData* input = nullptr;
  const AudioData* output = nullptr;
  host::TransportScript transport;  // replayed to place the grid
  double stepBeats = 0.0;           // length of one gate step in beats; 0: beat grid only
  std::string title;
  std::string subtitle;
  int width = 1600;
  int height = 620;
};

std::vector<std::uint32_t> drawPlot(const PlotSpec& spec);
bool writePlot(const std::string& path, const PlotSpec& spec, std::string& error);

}  // namespace render
