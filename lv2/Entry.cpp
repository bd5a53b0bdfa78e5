// The DSP library's entry point: both plug-ins' descriptors, the state interface and the
// plug-in's own access extension.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "lv2/Access.h"
#include "lv2/Editions.h"
#include "lv2/Lv2Plugin.h"

namespace gw::lv2 {
namespace {

Lv2Plugin* pluginOf(LV2_Handle handle) {
  return static_cast<Lv2Plugin*>(static_cast<EditorLink*>(handle));
}

// The plug-in of the bundle's edition `kIndex`.
template <std::size_t kIndex>
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
  Lv2Plugin* plugin = Lv2Plugin::create(*kLv2Editions[kIndex].edition, rate, features);
  // The handle is the EditorLink, which the editor library reaches through instance access.
  return plugin ? static_cast<EditorLink*>(plugin) : nullptr;
}

void connectPort(LV2_Handle handle, std::uint32_t port, void* data) {
  pluginOf(handle)->connectPort(port, data);
}
void activate(LV2_Handle handle) { pluginOf(handle)->activate(); }
void run(LV2_Handle handle, std::uint32_t frames) { pluginOf(handle)->run(frames); }
void deactivate(LV2_Handle) {}
void cleanup(LV2_Handle handle) { delete pluginOf(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      std::uint32_t, const LV2_Feature* const*) {
  Lv2Plugin* plugin = pluginOf(handle);
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!plugin->saveBank(&data, &size)) return LV2_STATE_ERR_UNKNOWN;
  const LV2_State_Status bank = store(state, plugin->bankKey(), data, size, plugin->chunkType(),
                                      LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
  if (bank != LV2_STATE_SUCCESS) return bank;
  const std::string text = formatPreferences(plugin->editorPreferences());
  return store(state, plugin->editorSettingsKey(), text.c_str(), text.size() + 1,
               plugin->stringType(), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// The editor's settings of a state: the defaults when it holds none (an older build's), none
// when they are not a string of undamaged settings.
std::optional<EditorPreferences> editorSettingsOf(Lv2Plugin& plugin,
                                                  LV2_State_Retrieve_Function retrieve,
                                                  LV2_State_Handle state) {
  std::size_t size = 0;
  std::uint32_t type = 0, flags = 0;
  const void* value = retrieve(state, plugin.editorSettingsKey(), &size, &type, &flags);
  const EditorPreferences defaults = loadUserPreferences(defaultPreferences(false));
  if (!value) return defaults;
  if (type != plugin.stringType() || size == 0) return std::nullopt;
  const char* text = static_cast<const char*>(value);
  if (text[size - 1] == '\0') --size;  // an atom:String's terminating zero
  return parsePreferences(std::string(text, size), defaults);
}

// The bank wins over a program where both come; either is checked whole first.
LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, std::uint32_t, const LV2_Feature* const*) {
  Lv2Plugin* plugin = pluginOf(handle);
  std::size_t size = 0;
  std::uint32_t type = 0, flags = 0;
  const std::optional<EditorPreferences> settings = editorSettingsOf(*plugin, retrieve, state);
  if (!settings) {
    plugin->message("the saved editor settings are damaged; nothing was changed");
    return LV2_STATE_ERR_UNKNOWN;
  }
  if (const void* bank = retrieve(state, plugin->bankKey(), &size, &type, &flags)) {
    if (type != plugin->chunkType()) return LV2_STATE_ERR_BAD_TYPE;
    if (!plugin->restoreBank(static_cast<const std::uint8_t*>(bank), size)) {
      plugin->message("the saved state is damaged or of another plug-in; nothing was changed");
      return LV2_STATE_ERR_UNKNOWN;
    }
    // A whole session: its settings, or the defaults for an older build's. A factory preset
    // (a program only) keeps the choice of the editor's settings.
    plugin->restoreEditorPreferences(*settings);
    return LV2_STATE_SUCCESS;
  }
  size = 0;
  if (const void* program = retrieve(state, plugin->programKey(), &size, &type, &flags)) {
    // An integer in Turtle may come as an Int or a Long.
    std::int64_t number = -1;
    if (type == plugin->intType() && size == sizeof(std::int32_t)) {
      std::int32_t value;
      std::memcpy(&value, program, sizeof value);
      number = value;
    } else if (type == plugin->longType() && size == sizeof(std::int64_t)) {
      std::memcpy(&number, program, sizeof number);
    } else {
      return LV2_STATE_ERR_BAD_TYPE;
    }
    if (number < 0 || number >= kNumPrograms ||
        !plugin->loadFactoryProgram(static_cast<int>(number))) {
      plugin->message("a preset names no factory program; nothing was changed");
      return LV2_STATE_ERR_UNKNOWN;
    }
    return LV2_STATE_SUCCESS;
  }
  return LV2_STATE_ERR_NO_PROPERTY;
}

const LV2_State_Interface kStateInterface = {&save, &restore};

void setParameter(void* handle, std::int32_t index, float value) {
  pluginOf(handle)->core().setParameter(index, value);
}
float getParameter(void* handle, std::int32_t index) {
  return pluginOf(handle)->core().getParameter(index);
}
std::int32_t program(void* handle) { return pluginOf(handle)->core().currentProgram(); }
void programName(void* handle, char* text) {
  GateCore& core = pluginOf(handle)->core();
  core.shownProgramName(core.currentProgram(), text, kProgramNameSize);
}

const Access kAccess = {&setParameter, &getParameter, &program, &programName};

const void* extensionData(const char* uri) {
  if (std::strcmp(uri, LV2_STATE__interface) == 0) return &kStateInterface;
  if (std::strcmp(uri, kAccessUri) == 0) return &kAccess;
  return nullptr;
}

template <std::size_t... kIndex>
constexpr std::array<LV2_Descriptor, sizeof...(kIndex)> descriptors(
    std::index_sequence<kIndex...>) {
  return {{{kLv2Editions[kIndex].edition->lv2Uri, &instantiate<kIndex>, &connectPort, &activate,
            &run, &deactivate, &cleanup, &extensionData}...}};
}

// One descriptor for each edition of the bundle.
const std::array<LV2_Descriptor, kLv2EditionCount> kDescriptors =
    descriptors(std::make_index_sequence<kLv2EditionCount>{});

}  // namespace
}  // namespace gw::lv2

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index < gw::lv2::kDescriptors.size() ? &gw::lv2::kDescriptors[index] : nullptr;
}
