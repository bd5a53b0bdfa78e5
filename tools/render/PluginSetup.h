// The plug-in side of a render: which plug-in a file goes through and how its channels go
// in, the settings every instance gets (bank, program, parameters, pattern), and --list.
#pragma once

#include <memory>
#include <string>

#include "host/Render.h"
#include "tools/render/Options.h"

namespace render {

struct PluginChoice {
  std::string path;
  host::ChannelLayout layout = host::ChannelLayout::pairs;
};

// --plugin as given (pairs unless --dual-mono); without it, Gatewright beside this tool:
// the stereo edition for a file of two or more channels when it is there, else the mono
// plug-in with an instance per channel.
PluginChoice choosePlugin(const Options& options, int channels);

// What went wrong when a plug-in chosen without --plugin does not load: where it was
// looked for, when it is in none of those folders; `error` as it was otherwise.
std::string explainPluginMissing(const Options& options, const std::string& path,
                                 const std::string& error);
// Where the plug-in chosen without --plugin was found, for the summary ("" with --plugin).
std::string pluginFoundNote(const Options& options, const std::string& path);

// Either edition of Gatewright in any format (by its id and parameter count), and which.
bool isGatewright(host::FormatInstance& plugin);
bool isGatewrightMono(host::FormatInstance& plugin);
bool isGatewrightStereo(host::FormatInstance& plugin);

// Applies the settings of `options` to every instance of `rack`: bank, program, parameters,
// pattern (and, for the demo, its program). `programNote` says what plays ("program 3
// 'Name'", programs counted from 1). Answers kExitOk or an exit code with `error`.
int applySettings(host::ChannelRack& rack, const Options& options, const std::string& pluginPath,
                  std::string& programNote, std::string& error);

// One instance of the plug-in for a mono file, with the settings applied (for --list, and
// to try the settings once before a batch). Answers kExitOk or an exit code with `error`.
struct ConfiguredPlugin {
  std::string path;
  std::unique_ptr<host::PluginModule> module;
  std::unique_ptr<host::ChannelRack> rack;  // goes before the module
  ~ConfiguredPlugin() { rack.reset(); }
};
int configureOne(const Options& options, ConfiguredPlugin& plugin, std::string& error);

// What the plug-in reports, for --list (programs counted from 1).
void printList(host::FormatInstance& plugin, const std::string& path);

// The length of a gate step in beats when the plug-in is Gatewright; 0 otherwise.
double stepBeats(host::FormatInstance& plugin);

}  // namespace render
