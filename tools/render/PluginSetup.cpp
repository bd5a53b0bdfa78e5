#include "tools/render/PluginSetup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/ChunkFormat.h"
#include "core/Edition.h"
#include "host/BankFile.h"
#include "host/ExecutablePath.h"
#include "host/FourCharText.h"
#include "host/Vst2Instance.h"
#include "model/Parameters.h"
#include "model/ValueMappings.h"
#include "tools/render/FactoryBank.h"
#include "tools/render/FileFacts.h"
#include "tools/render/TextWidth.h"

namespace render {
namespace {

constexpr int kPatternParameter = gw::kParamPattern;
constexpr int kFirstEditViewStep = gw::kFirstEditViewStep;
constexpr int kEndEditViewSteps = gw::kFirstDirectStep;
constexpr int kStepsPerRow = 16;

// Drops every space, inner ones too, so "Low Pass " and "lowpass" compare equal.
std::string lowerTrim(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The parameter a --param names; -1 when there is none.
int resolveParameter(host::FormatInstance& p, const ParamSetting& s) {
  const int count = p.parameterCount();
  if (s.index >= 0) return s.index < count ? s.index : -1;
  const std::string want = lowerTrim(s.target);
  for (int i = 0; i < count; ++i)
    if (lowerTrim(p.parameterName(i)) == want) return i;
  return -1;
}

// Makes the current pattern play from the first sample: the Pattern parameter is followed
// at the end of a block, so the host writes the current pattern's steps (32..79) through,
// as the plug-in's own editor refresh does.
void commitPattern(host::FormatInstance& p) {
  for (int i = kFirstEditViewStep; i < kEndEditViewSteps; ++i) p.setParameter(i, p.parameter(i));
}

void setPattern(host::FormatInstance& p, int pattern) {  // 0..9
  p.setParameter(kPatternParameter,
                 pattern >= 9 ? 1.0f : (static_cast<float>(pattern) + 0.5f) / 9.0f);
  commitPattern(p);
}

// The demo's own sound when no factory bank is installed: a rhythmic gate over four
// beats with swing and a resonant low-pass that opens on the accents.
void setDemoSound(host::FormatInstance& p) {
  const float sound[gw::kNamedParameterCount] = {1.0f,  0.35f, 0.45f, 3.0f / 11.0f, 0.3f,
                                                 0.75f, 0.45f, 0.0f,  0.5f};
  for (int i = 0; i < gw::kNamedParameterCount; ++i)
    if (i != kPatternParameter) p.setParameter(i, sound[i]);
  const float gate[16] = {1.0f, 0.0f, 0.7f, 0.0f,  1.0f, 0.35f, 0.0f,  0.8f,
                          1.0f, 0.0f, 0.6f, 0.25f, 0.9f, 0.0f,  0.75f, 0.4f};
  const float cutoff[16] = {1.0f, 0.3f, 0.6f, 0.3f, 0.8f, 0.4f, 0.3f, 0.7f,
                            1.0f, 0.3f, 0.5f, 0.4f, 0.9f, 0.3f, 0.6f, 0.5f};
  const float rez[16] = {0.6f, 0.2f, 0.4f, 0.2f, 0.5f, 0.3f, 0.2f, 0.7f,
                         0.6f, 0.2f, 0.4f, 0.3f, 0.8f, 0.2f, 0.5f, 0.4f};
  for (int s = 0; s < kStepsPerRow; ++s) {
    p.setParameter(kFirstEditViewStep + s, gate[s]);
    p.setParameter(kFirstEditViewStep + kStepsPerRow + s, cutoff[s]);
    p.setParameter(kFirstEditViewStep + 2 * kStepsPerRow + s, rez[s]);
  }
}

// The factory program the demo plays: the first whose gate pattern has both open and
// closed steps and which is mostly wet; -1 when none qualifies.
int chooseFactoryProgram(host::FormatInstance& p) {
  const int programs = p.programCount();
  for (int i = 0; i < programs; ++i) {
    p.selectProgram(i);
    float lo = 1.0f, hi = 0.0f;
    for (int s = 0; s < kStepsPerRow; ++s) {
      lo = std::min(lo, static_cast<float>(p.parameter(kFirstEditViewStep + s)));
      hi = std::max(hi, static_cast<float>(p.parameter(kFirstEditViewStep + s)));
    }
    if (lo < 0.3f && hi > 0.7f && p.parameter(gw::kParamAttack) > 0.5f) return i;
  }
  return -1;
}

// A bank into every format: a VST 2 instance takes it as a host restores a bank; the others
// take a chunk bank as their state, which holds the same bytes.
bool restoreBank(host::FormatInstance& p, const host::BankFile& bank, std::string& error) {
  if (auto* vst2 = dynamic_cast<host::Vst2Instance*>(&p))
    return host::restoreBank(vst2->plugin(), bank, error);
  if (!bank.isChunk || !bank.isBank) {
    error = std::string("only a bank of the whole chunk goes into the ") + p.format() +
            " plug-in (this file holds " +
            (bank.isChunk ? "a program's chunk" : "parameter values") + ")";
    return false;
  }
  if (!p.loadState(bank.chunk)) {
    error = "the plug-in refused the file's chunk";
    return false;
  }
  return true;
}

// A CLAP or LV2 plug-in's programs are its factory presets, which would replace the bank's program:
// with a bank, the program asked for is made current inside the bank's chunk instead, as a
// VST 2 host selects a program of the bank it restored. False for a chunk of another size.
bool makeCurrentInBankChunk(std::vector<std::uint8_t>& chunk, int program) {
  if (chunk.size() != gw::kBankChunkSize) return false;
  const std::size_t at = gw::kBankChunkSize - 4 * gw::kNumPrograms - 4;  // the trailer's
  for (int i = 0; i < 4; ++i)
    chunk[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(program) >> (24 - 8 * i));
  return true;
}

std::string programLabel(host::FormatInstance& p, int index) {
  return "program " + std::to_string(index + 1) + " '" + p.programName() + "'";
}

}  // namespace

PluginChoice choosePlugin(const Options& o, int channels) {
  PluginChoice c;
  c.layout = o.dualMono ? host::ChannelLayout::dualMono : host::ChannelLayout::pairs;
  // A plug-in named by the user is taken without looking whether it exists; opening it reports
  // that.
  if (!o.plugin.empty()) {
    c.path = o.plugin;
    return c;
  }
  // The stereo edition needs a pair to work on, so a mono file or --dual-mono falls through to the
  // mono plug-in.
  if (channels >= 2 && !o.dualMono && inspectPath(host::stereoPluginPath()).exists) {
    c.path = host::stereoPluginPath();
    return c;
  }
  // The mono plug-in gates its first channel only: each channel gets an instance of its own.
  c.path = host::defaultPluginPath();
  c.layout = host::ChannelLayout::dualMono;
  return c;
}

std::string explainPluginMissing(const Options& o, const std::string& path,
                                 const std::string& error) {
  if (!o.plugin.empty() || inspectPath(path).exists) return error;
  std::string folders;
  const std::vector<std::string> searched = host::pluginSearchFolders();
  for (std::size_t i = 0; i < searched.size(); ++i)
    folders += (i == 0 ? "" : i + 1 == searched.size() ? " or " : ", ") + searched[i];
  return "no " + nameOf(path) + " in " + folders + " (install Gatewright, or give --plugin)";
}

std::string pluginFoundNote(const Options& o, const std::string& path) {
  return o.plugin.empty() ? " (found in " + folderOf(path) + ")" : "";
}

bool isGatewright(host::FormatInstance& p) {
  return (isGatewrightMono(p) || isGatewrightStereo(p)) && p.parameterCount() == gw::kNumParameters;
}

bool isGatewrightMono(host::FormatInstance& p) {
  const std::string id = p.pluginId();
  return id == "BLgw" || id == "com.brightloom.gatewright" || id == gw::kMonoEdition.lv2Uri;
}

bool isGatewrightStereo(host::FormatInstance& p) {
  const std::string id = p.pluginId();
  return id == "BLgs" || id == "com.brightloom.gatewright-stereo" ||
         id == gw::kStereoEdition.lv2Uri;
}

double stepBeats(host::FormatInstance& p) {
  if (!isGatewright(p)) return 0.0;
  return gw::factorMultiplierFor(static_cast<float>(p.parameter(gw::kParamFactor))) / 16.0;
}

int applySettings(host::ChannelRack& rack, const Options& o, const std::string& pluginPath,
                  std::string& programNote, std::string& error) {
  host::FormatInstance& first = rack.instance(0);
  const int numPrograms = first.programCount();
  const bool gatewright = isGatewright(first);
  FactoryBankCheck factoryBank;
  const std::string format = first.format();
  if (gatewright && (format == "lv2" || format == "clap"))
    factoryBank.state = FactoryBank::loads;  // the LV2 and CLAP plug-ins have it built in
  else if (gatewright)
    factoryBank = checkFactoryBank(pluginPath);
  const bool factory = factoryBank.state == FactoryBank::loads;
  bool programInBank = false;  // --program was made current inside the bank's chunk
  rack.forEach([](host::FormatInstance& p) {
    if (auto* vst2 = dynamic_cast<host::Vst2Instance*>(&p)) vst2->plugin().open();
  });
  if (!o.bank.empty()) {
    host::BankFile bank;
    const host::BankError e = host::readBankFile(o.bank, bank, error);
    if (e == host::BankError::unreadable) return kExitInputMissing;
    if (e == host::BankError::badFormat) return kExitUnsupported;
    // Both editions of Gatewright take either's banks, as their own loader does.
    const bool gatewrightBank = bank.uniqueId == vst::fourCharCode('B', 'L', 'g', 'w') ||
                                bank.uniqueId == vst::fourCharCode('B', 'L', 'g', 's');
    if (host::fourCharText(bank.uniqueId) != first.pluginId() && !(gatewright && gatewrightBank)) {
      error = o.bank + " is a bank for '" + host::fourCharText(bank.uniqueId) +
              "', the plug-in is '" + first.pluginId() + "'";
      return kExitUnsupported;
    }
    if ((format == "clap" || format == "lv2") && o.program >= 0 && o.program < numPrograms)
      programInBank = makeCurrentInBankChunk(bank.chunk, o.program);
    bool ok = true;
    rack.forEach([&](host::FormatInstance& p) { ok = restoreBank(p, bank, error) && ok; });
    if (!ok) {
      error = o.bank + ": " + error;
      return kExitUnsupported;
    }
  }
  // A damaged bank is as good as none: the plug-in refused it and kept its defaults.
  const bool refused = factoryBank.state == FactoryBank::refused;
  const std::string noBank = (refused ? "the factory bank " + factoryBank.path + " was refused (" +
                                            factoryBank.reason + ")"
                                      : "no factory bank beside " + folderOf(pluginPath)) +
                             ": programs are empty Init programs";
  if (o.mode == Mode::demo && o.program < 0 && o.bank.empty() && gatewright) {
    const int chosen = factory ? chooseFactoryProgram(first) : -1;
    if (chosen >= 0) {
      rack.forEach([&](host::FormatInstance& p) { p.selectProgram(chosen); });
      programNote = "factory " + programLabel(first, chosen);
    } else {
      rack.forEach([](host::FormatInstance& p) {
        p.selectProgram(0);
        setDemoSound(p);
      });
      programNote = factory ? "the demo's own settings (no factory program with a gate pattern)"
                            : "the demo's own settings (" + noBank + ")";
    }
  }
  if (o.program >= 0) {
    if (o.program >= numPrograms) {
      error = "program " + std::to_string(o.program + 1) + " is out of range 1.." +
              std::to_string(numPrograms);
      return kExitOutOfRange;
    }
    if (gatewright && !factory && o.bank.empty()) {
      error = "--program " + std::to_string(o.program + 1) + ": " + noBank +
              (refused ? "; replace it or give --bank"
                       : " (" + nameOf(factoryBank.path) + "); install it there or give --bank");
      return kExitInputMissing;
    }
    if (programInBank)
      programNote = "program " + std::to_string(o.program + 1) + " of " + nameOf(o.bank);
    else
      rack.forEach([&](host::FormatInstance& p) { p.selectProgram(o.program); });
  }
  bool patternTouched = false;
  for (const ParamSetting& s : o.params) {
    const int index = resolveParameter(first, s);
    if (index < 0) {
      error = "the plug-in has no parameter '" + s.target + "' (see --list)";
      return kExitUnknownParameter;
    }
    rack.forEach(
        [&](host::FormatInstance& p) { p.setParameter(index, static_cast<float>(s.value)); });
    if (index == kPatternParameter && gatewright) patternTouched = true;
  }
  if (o.pattern >= 0) {
    if (!gatewright || lowerTrim(first.parameterName(kPatternParameter)) != "pattern") {
      error = "--pattern: the plug-in has no Pattern parameter";
      return kExitUnknownParameter;
    }
    rack.forEach([&](host::FormatInstance& p) { setPattern(p, o.pattern); });
  } else if (patternTouched) {
    rack.forEach([](host::FormatInstance& p) { commitPattern(p); });
  }
  // A CLAP plug-in knows no name for a program a state made current: then none is told.
  if (programNote.empty() && numPrograms > 0 && !first.programName().empty())
    programNote = programLabel(first, first.program());
  if (gatewright && !factory && o.bank.empty() && o.mode != Mode::demo)
    programNote += "; " + noBank;
  return kExitOk;
}

int configureOne(const Options& o, ConfiguredPlugin& plugin, std::string& error) {
  const PluginChoice choice = choosePlugin(o, 1);
  plugin.path = choice.path;
  plugin.module = host::PluginModule::open(choice.path, error);
  if (!plugin.module) {
    error = explainPluginMissing(o, choice.path, error);
    return kExitPluginLoad;
  }
  plugin.rack = host::ChannelRack::create(*plugin.module, 1, choice.layout, o.transport, {}, error);
  if (!plugin.rack) return kExitPluginLoad;
  std::string note;
  return applySettings(*plugin.rack, o, host::pluginFileOf(choice.path), note, error);
}

void printList(host::FormatInstance& p, const std::string& path) {
  auto* vst2 = dynamic_cast<host::Vst2Instance*>(&p);
  std::printf("plug-in:    %s\n", path.c_str());
  if (vst2) {
    host::Plugin& v = vst2->plugin();
    const vst::AEffect& e = *v.effect();
    std::printf("name:       %s\n", v.effectName().c_str());
    std::printf("vendor:     %s\n", v.vendorString().c_str());
    std::printf("product:    %s\n", v.productString().c_str());
    std::printf("unique ID:  '%s'\n", host::fourCharText(e.uniqueID).c_str());
    std::printf("version:    %d\n", e.version);
    std::printf("inputs:     %d\noutputs:    %d\n", e.numInputs, e.numOutputs);
    std::printf("flags:      0x%X%s%s%s\n", static_cast<unsigned>(e.flags),
                (e.flags & vst::effFlagsCanReplacing) ? " replacing" : "",
                (e.flags & vst::effFlagsHasEditor) ? " editor" : "",
                (e.flags & vst::effFlagsProgramChunks) ? " chunks" : "");
  } else {
    std::printf("format:     %s\n", p.format());
    std::printf("name:       %s\n", p.name().c_str());
    std::printf("vendor:     %s\n", p.vendor().c_str());
    std::printf("id:         %s\n", p.pluginId().c_str());
    std::printf("inputs:     %d\noutputs:    %d\n", p.inputs(), p.outputs());
  }
  const int current = p.program();
  const int programs = p.programCount();
  std::printf("programs:   %d (current %d)\n", programs, current + 1);
  for (int i = 0; i < programs; ++i) {
    p.selectProgram(i);
    std::printf("  %3d  %s\n", i + 1, p.programName().c_str());
  }
  p.selectProgram(current);
  // Indices the format does not offer as parameters (nameless) are left out.
  const int count = p.parameterCount();
  int offered = 0;
  for (int i = 0; i < count; ++i) offered += vst2 || !p.parameterName(i).empty();
  std::printf("parameters: %d\n", offered);
  std::printf("  %5s  %s %-9s %s\n", "index", padToColumns("name", 10).c_str(), "value", "display");
  for (int i = 0; i < count; ++i) {
    const std::string name = p.parameterName(i);
    if (!vst2 && name.empty()) continue;
    std::printf("  %5d  %s %-9.6f %s\n", i, padToColumns(name, 10).c_str(), p.parameter(i),
                p.parameterText(i).c_str());
  }
}

}  // namespace render
