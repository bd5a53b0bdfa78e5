// The command line of gatewright-render: what it asks for, as parsed from an option table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Transport.h"
#include "tools/render/AudioStream.h"

namespace render {

// Exit codes, also listed by --help.
enum Exit : int {
  kExitOk = 0,
  kExitUsage = 1,             // bad command line
  kExitInputMissing = 2,      // input (or bank) file missing or unreadable
  kExitUnsupported = 3,       // unsupported file format or encoding
  kExitPluginLoad = 4,        // the plug-in does not load or is no audio effect
  kExitUnknownParameter = 5,  // no parameter of that name or index
  kExitOutOfRange = 6,        // a value outside its range
  kExitOutputUnwritable = 7,  // the output (or plot) cannot be written
  kExitSomeFailed = 8,        // a batch (--out-dir) where some files failed
  kExitFailed = 9,            // the tool itself failed (out of memory): nothing left behind
};

// What the tool does, chosen by the options.
enum class Mode { help, version, list, synthPad, editorPicture, demo, single, batch };

struct ParamSetting {
  std::string target;  // as written: a name or an index
  int index = -1;      // >= 0 when given as an index
  double value = 0.0;
};

struct Options {
  Mode mode = Mode::single;
  bool help = false, version = false, list = false, demo = false, quiet = false, stats = false;
  bool dualMono = false;   // one instance per channel, whatever the plug-in's inputs
  bool recursive = false;  // folders given to a batch: their sub-folders too
  std::string input, output, plugin, bank, plot, synthPad, editorPng, outDir;
  std::vector<std::string> inputs;   // of a batch
  std::string format;                // output container, "" = from the name or the input
  std::optional<Encoding> encoding;  // --bits
  int program = -1;                  // 0-based (--program counts from 1); -1 = leave
  int pattern = -1;                  // 0..9 as the panel shows them; -1 = leave
  int editorScale = 100;             // --scale: the editor picture's percent
  bool editorClearLook = false;      // --look clear
  int jobs = 0;                      // files rendered at once; 0 = one per core
  bool bpmGiven = false;
  host::TransportScript transport;  // sampleRate is filled in from the input
  host::TimeMode timeMode = host::TimeMode::full;
  std::optional<std::string> product;
  std::vector<std::int32_t> blocks{512};
  bool accumulate = false;
  int threads = 0;  // 0: one thread per instance
  double tail = 0.0;
  std::vector<ParamSetting> params;
};

// Fills `options`; answers kExitOk, or an exit code with a one-line `error`.
int parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// A song position: beats ("8", "-2.5") or bar:beat counted from 1 ("3:1" = beat 8 in 4/4).
bool parsePosition(const std::string& text, int beatsPerBar, double& beats);

std::string usageText();
extern const char* const kToolVersion;

}  // namespace render
