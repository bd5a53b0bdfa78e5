// The CLAP entry of Gatewright.clap: both editions in one file, the plug-in factory, and the
// function tables of the plug-in record and its extensions, each handing over to ClapGate.
// The preset-discovery factory is clap/ClapPresetDiscovery's.
#include <cstring>
#include <mutex>
#include <string>

#include "clap/ClapAbi.h"
#include "clap/ClapGate.h"
#include "clap/ClapParams.h"
#include "clap/ClapPresetDiscovery.h"
#include "core/Edition.h"
#include "core/Version.h"

namespace gw {
namespace {

// --- the file: init and deinit counted, as wrappers may call them more than once ----------
std::mutex entryLock;
// How many entryInit calls are not yet matched by entryDeinit; pluginPath holds the path while
// this is above zero.
int entryCount = 0;
std::string pluginPath;

bool CLAP_ABI entryInit(const char* path) {
  std::lock_guard<std::mutex> lock(entryLock);
  // The first call's path stays: after init, init, deinit the count is 1 and the path is still
  // there, and one more deinit clears it. A null path is stored as empty, which ClapGate takes as
  // no folder to look for a bank in.
  if (entryCount++ == 0) pluginPath = path ? path : "";
  return true;
}

void CLAP_ABI entryDeinit() {
  std::lock_guard<std::mutex> lock(entryLock);
  // A surplus deinit at zero is ignored. Otherwise the count would go to -1 and the next init
  // would not be seen as the first, leaving the path empty.
  if (entryCount > 0 && --entryCount == 0) pluginPath.clear();
}

// Returns a copy taken under the lock, so a gate keeps its path even if a later deinit clears the
// shared one.
std::string currentPluginPath() {
  std::lock_guard<std::mutex> lock(entryLock);
  return pluginPath;
}

// --- descriptors ------------------------------------------------------------------------
const char* const kMonoFeatures[] = {"audio-effect", "filter", "mono", nullptr};
const char* const kStereoFeatures[] = {"audio-effect", "filter", "stereo", nullptr};

const clap_plugin_descriptor_t kDescriptors[] = {
    {CLAP_VERSION_INIT, kMonoEdition.clapId, kMonoEdition.productName, kMonoEdition.vendor, "", "",
     "", kVersionText, "Tempo-synchronised 16-step gate with a resonant filter", kMonoFeatures},
    {CLAP_VERSION_INIT, kStereoEdition.clapId, kStereoEdition.productName, kStereoEdition.vendor,
     "", "", "", kVersionText,
     "Tempo-synchronised 16-step gate with a resonant filter, both channels", kStereoFeatures}};
// Parallel to kDescriptors: factoryCreate uses one index for both, so the order must match, or a
// plug-in would run with the other edition's channels. A new edition needs an entry in each array
// and a higher kPluginCount.
const Edition* const kDescriptorEditions[] = {&kMonoEdition, &kStereoEdition};
constexpr std::uint32_t kPluginCount = 2;

// --- the plug-in record -------------------------------------------------------------------
ClapGate& gate(const clap_plugin_t* p) { return ClapGate::of(p); }

// The host's extensions are fetched, the editor built and the programs loaded here, not in the
// constructor, so the gui and state calls depend on it having run.
bool CLAP_ABI pluginInit(const clap_plugin_t* p) { return gate(p).init(); }
// A host that destroys without deactivating gets the same as one that deactivates first.
void CLAP_ABI pluginDestroy(const clap_plugin_t* p) { delete &gate(p); }
// False for a rate outside 1 to 1000000 or NaN; the frame limits are not used.
bool CLAP_ABI pluginActivate(const clap_plugin_t* p, double rate, uint32_t minFrames,
                             uint32_t maxFrames) {
  return gate(p).activate(rate, minFrames, maxFrames);
}
void CLAP_ABI pluginDeactivate(const clap_plugin_t* p) { gate(p).deactivate(); }
// While processing is on, editor edits wait in the queue for the next process call; while it is
// off, each edit asks the host for a flush instead.
bool CLAP_ABI pluginStart(const clap_plugin_t* p) { return gate(p).startProcessing(); }
void CLAP_ABI pluginStop(const clap_plugin_t* p) { gate(p).stopProcessing(); }
// Clears the filter's state but leaves parameters and programs as they are.
void CLAP_ABI pluginReset(const clap_plugin_t* p) { gate(p).reset(); }
clap_process_status CLAP_ABI pluginProcess(const clap_plugin_t* p, const clap_process_t* pr) {
  return pr ? gate(p).process(*pr) : CLAP_PROCESS_ERROR;
}
// The null test has to be here, because ClapGate::extension hands the id straight to strcmp.
const void* CLAP_ABI pluginExtension(const clap_plugin_t* p, const char* id) {
  return id ? gate(p).extension(id) : nullptr;
}
// The host's answer to request_callback: a rescan of values that was noted on any thread, the
// audio thread included, is passed on to the host here.
void CLAP_ABI pluginOnMainThread(const clap_plugin_t* p) { gate(p).onMainThread(); }

// --- extensions ---------------------------------------------------------------------------
uint32_t CLAP_ABI portsCount(const clap_plugin_t* p, bool) { return gate(p).portCount(); }
bool CLAP_ABI portsGet(const clap_plugin_t* p, uint32_t index, bool input,
                       clap_audio_port_info_t* info) {
  return info && gate(p).portInfo(index, input, *info);
}
const clap_plugin_audio_ports_t kAudioPorts{portsCount, portsGet};

uint32_t CLAP_ABI paramsCount(const clap_plugin_t*) { return kClapParameterCount; }
bool CLAP_ABI paramsInfo(const clap_plugin_t*, uint32_t index, clap_param_info_t* info) {
  return info && clapParameterInfo(index, *info);
}
bool CLAP_ABI paramsValue(const clap_plugin_t* p, clap_id id, double* value) {
  return value && gate(p).parameterValue(id, *value);
}
bool CLAP_ABI paramsToText(const clap_plugin_t*, clap_id id, double value, char* text,
                           uint32_t capacity) {
  return clapValueText(id, value, text, capacity);
}
bool CLAP_ABI paramsFromText(const clap_plugin_t*, clap_id id, const char* text, double* value) {
  return value && clapTextValue(id, text, *value);
}
// The host's values are applied first and the queued editor edits sent after them; process does it
// the other way round, sending the edits before it reads the block's events.
void CLAP_ABI paramsFlush(const clap_plugin_t* p, const clap_input_events_t* in,
                          const clap_output_events_t* out) {
  gate(p).flush(in, out);
}
const clap_plugin_params_t kParams{paramsCount,  paramsInfo,     paramsValue,
                                   paramsToText, paramsFromText, paramsFlush};

bool CLAP_ABI stateSave(const clap_plugin_t* p, const clap_ostream_t* s) {
  return gate(p).saveState(s);
}
// Gives false with nothing changed if the stream is too short, too long or damaged, so the host
// can keep using the present state.
bool CLAP_ABI stateLoad(const clap_plugin_t* p, const clap_istream_t* s) {
  return gate(p).loadState(s);
}
const clap_plugin_state_t kState{stateSave, stateLoad};

uint32_t CLAP_ABI latencyGet(const clap_plugin_t*) { return 0; }
const clap_plugin_latency_t kLatency{latencyGet};
// One second at the activated rate, rounded up: 48000 samples at 48 kHz.
uint32_t CLAP_ABI tailGet(const clap_plugin_t* p) { return gate(p).tailSamples(); }
const clap_plugin_tail_t kTail{tailGet};

// The key is a factory program's number in decimal. "3" is read as program 3, while "3a" is
// refused because text is left over, and the host is told through its preset-load extension if it
// has one.
bool CLAP_ABI presetFromLocation(const clap_plugin_t* p, uint32_t kind, const char* location,
                                 const char* key) {
  return gate(p).loadPreset(kind, location, key);
}
const clap_plugin_preset_load_t kPresetLoad{presetFromLocation};

bool CLAP_ABI guiSupported(const clap_plugin_t* p, const char* api, bool floating) {
  return gate(p).editor().isApiSupported(api, floating);
}
bool CLAP_ABI guiPreferred(const clap_plugin_t*, const char** api, bool* floating) {
  if (!api || !floating) return false;
  *api = ClapEditor::windowApi();
  *floating = false;
  return true;
}
bool CLAP_ABI guiCreate(const clap_plugin_t* p, const char* api, bool floating) {
  return gate(p).editor().create(api, floating);
}
void CLAP_ABI guiDestroy(const clap_plugin_t* p) { gate(p).editor().destroy(); }
bool CLAP_ABI guiScale(const clap_plugin_t* p, double scale) {
  return gate(p).editor().setScale(scale);
}
// False while the editor has no positive size, and then width and height are left untouched.
bool CLAP_ABI guiSize(const clap_plugin_t* p, uint32_t* width, uint32_t* height) {
  return width && height && gate(p).editor().size(*width, *height);
}
bool CLAP_ABI guiCanResize(const clap_plugin_t*) { return false; }
bool CLAP_ABI guiHints(const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; }
// Every proposal is rounded to the one size there is.
bool CLAP_ABI guiAdjust(const clap_plugin_t* p, uint32_t* width, uint32_t* height) {
  return width && height && gate(p).editor().size(*width, *height);
}
// Succeeds just when the host asks for the size the editor already has; nothing is resized here.
bool CLAP_ABI guiSetSize(const clap_plugin_t* p, uint32_t width, uint32_t height) {
  uint32_t w = 0, h = 0;
  return gate(p).editor().size(w, h) && w == width && h == height;
}
bool CLAP_ABI guiSetParent(const clap_plugin_t* p, const clap_window_t* window) {
  return gate(p).editor().setParent(window);
}
// This and the title concern floating windows, which isApiSupported refuses, so neither has
// anything to do.
bool CLAP_ABI guiTransient(const clap_plugin_t*, const clap_window_t*) { return false; }
void CLAP_ABI guiTitle(const clap_plugin_t*, const char*) {}
// Show and hide leave the window alone: they report whether create has succeeded, and the window
// itself opens in setParent.
bool CLAP_ABI guiShow(const clap_plugin_t* p) { return gate(p).editor().show(); }
bool CLAP_ABI guiHide(const clap_plugin_t* p) { return gate(p).editor().hide(); }
// Filled by position, so the order must be that of CLAP's struct. Several entries share a
// signature (guiSupported and guiCreate, guiSize and guiAdjust, guiShow and guiHide), and the
// compiler would accept them swapped.
const clap_plugin_gui_t kGui{guiSupported, guiPreferred, guiCreate, guiDestroy, guiScale,
                             guiSize,      guiCanResize, guiHints,  guiAdjust,  guiSetSize,
                             guiSetParent, guiTransient, guiTitle,  guiShow,    guiHide};

// onTimer compares the id with the timer it registered, so a late tick of an earlier one does
// nothing.
void CLAP_ABI timerFired(const clap_plugin_t* p, clap_id id) { gate(p).editor().onTimer(id); }
const clap_plugin_timer_support_t kTimers{timerFired};

#if !defined(_WIN32)
void CLAP_ABI fdReady(const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags) {
  gate(p).editor().onFd(fd, flags);
}
const clap_plugin_posix_fd_support_t kFds{fdReady};
#endif

// --- the factory --------------------------------------------------------------------------
uint32_t CLAP_ABI factoryCount(const clap_plugin_factory_t*) { return kPluginCount; }
const clap_plugin_descriptor_t* CLAP_ABI factoryDescriptor(const clap_plugin_factory_t*,
                                                           uint32_t index) {
  return index < kPluginCount ? &kDescriptors[index] : nullptr;
}
const clap_plugin_t* CLAP_ABI factoryCreate(const clap_plugin_factory_t*, const clap_host_t* host,
                                            const char* id) {
  // The version is checked before a gate is made, so a host with an incompatible CLAP gets null
  // and there is nothing to free.
  if (!host || !id || !clap_version_is_compatible(host->clap_version)) return nullptr;
  for (uint32_t i = 0; i < kPluginCount; ++i) {
    if (std::strcmp(id, kDescriptors[i].id) != 0) continue;
    // No host function is called here: the gate asks for the host's extensions in init.
    auto* g = new ClapGate(host, &kDescriptors[i], *kDescriptorEditions[i], currentPluginPath());
    // The record is a member of the gate, whose constructor has set desc and plugin_data; plugin()
    // hands it out as const. The callbacks must all be in place before the host receives it.
    clap_plugin_t& record = *const_cast<clap_plugin_t*>(g->plugin());
    record.init = pluginInit;
    record.destroy = pluginDestroy;
    record.activate = pluginActivate;
    record.deactivate = pluginDeactivate;
    record.start_processing = pluginStart;
    record.stop_processing = pluginStop;
    record.reset = pluginReset;
    record.process = pluginProcess;
    record.get_extension = pluginExtension;
    record.on_main_thread = pluginOnMainThread;
    // The host owns the gate from here on: pluginDestroy finds it through plugin_data and deletes
    // it.
    return g->plugin();
  }
  return nullptr;
}
const clap_plugin_factory_t kFactory{factoryCount, factoryDescriptor, factoryCreate};

// Both spellings of the preset-discovery id lead to the same factory, so hosts that know just the
// older one still find the presets.
const void* CLAP_ABI entryFactory(const char* id) {
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &kFactory;
  if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return clapPresetDiscoveryFactory();
  return nullptr;
}

}  // namespace

// Defined here because the tables are local to this file. They are constant and shared by all
// instances; each function finds its own gate from the plug-in pointer. The id must not be null.
const void* ClapGate::extension(const char* id) {
  if (!std::strcmp(id, CLAP_EXT_AUDIO_PORTS)) return &kAudioPorts;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &kParams;
  if (!std::strcmp(id, CLAP_EXT_STATE)) return &kState;
  if (!std::strcmp(id, CLAP_EXT_LATENCY)) return &kLatency;
  if (!std::strcmp(id, CLAP_EXT_TAIL)) return &kTail;
  if (!std::strcmp(id, CLAP_EXT_GUI)) return &kGui;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &kTimers;
#if !defined(_WIN32)
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT)) return &kFds;  // the editor's X connection
#endif
  if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD) || !std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT))
    return &kPresetLoad;
  // Null tells the host that the extension is not supported.
  return nullptr;
}

}  // namespace gw

extern "C" {
#if defined(_WIN32)
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    extern const clap_plugin_entry_t clap_entry;
// The one symbol a host looks up by name. The extern declaration before it is needed: in C++ a
// const object at namespace scope is otherwise local to its file and would not be exported.
const clap_plugin_entry_t clap_entry{CLAP_VERSION_INIT, gw::entryInit, gw::entryDeinit,
                                     gw::entryFactory};
}
