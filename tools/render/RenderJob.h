// One file through the plug-in: the input (or the demo's pad) read on a thread ahead of the
// plug-in's instances, the output written on one behind them, the plot drawn at the end, and
// every file moved into place only once all of them are complete. A render of a file gives
// the same bits whether it runs alone or in a batch beside others.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/PluginModule.h"
#include "tools/render/Options.h"

namespace render {

struct JobResult {
  int code = kExitOk;
  std::string error;                  // one line, when code is not kExitOk
  std::vector<std::string> warnings;  // one line each (a file shorter than its header says)
  int channels = 0;
  double sampleRate = 0.0;
  std::int64_t frames = 0;  // rendered, tail included
  float peakIn = 0.0f, peakOut = 0.0f;
  double seconds = 0.0;  // from the start of the job to its files in place
  std::string summary;   // "wrote ...": what was written, how, through what
  std::string stats;     // --stats lines
};

struct JobSpec {
  std::string input;  // ignored for the demo
  std::string output;
  std::string plot;  // "" for none
  // Plug-ins are loaded, set up and closed one at a time under this lock when it is given
  // (a batch), as a host's main thread does; they render side by side.
  std::mutex* setupLock = nullptr;
  // Where the plug-in's file comes from (called under the setup lock); empty: the job
  // opens it itself. A batch keeps each file loaded for all its files.
  std::function<const host::PluginModule*(const std::string& path, std::string& error)> library;
  // Slots of the file's chunk ring; 0: room for about twelve seconds. A batch, which renders
  // many files at once, gives each a few.
  int ringSlots = 0;
  // Render threads for the file's instances; -1: as --threads says.
  int threads = -1;
  // Called now and then with the fraction of this file done, from a render thread.
  std::function<void(double)> progress;
};

JobResult renderFile(const Options& options, const JobSpec& spec);

}  // namespace render
