// --out-dir: many inputs rendered into one folder, several files at once. Each file is
// rendered exactly as it would be alone; one that fails leaves nothing in the folder and
// does not stop the others.
#pragma once

#include <string>
#include <vector>

#include "tools/render/Options.h"

namespace render {

struct BatchItem {
  std::string input, output;
  std::string problem;  // why it cannot even start ("" when it can)
};

// The files of the inputs (a folder gives its audio files, its sub-folders' too with
// --recursive) and the name each gets in `outDir`.
std::vector<BatchItem> planBatch(const Options& options);

// The whole batch; answers kExitOk, kExitSomeFailed, or the code of a failure that would
// fail every file (the plug-in, a parameter, the output folder).
int renderBatch(const Options& options);

}  // namespace render
