// The editor library: the plug-in's editor as an X11 UI inside the host's window (ui:parent),
// driven by the host's idle calls (ui:idleInterface). It needs the host's instance access:
// the editor works on the instance itself, so pattern commands, every stored value and the
// step display work as in the other formats. Edits of the ported values also go to the
// host's ports (the UI's write function), so the host records their automation and its
// ports agree with the instance.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/core/lv2_util.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "editor/EditorPreferences.h"
#include "editor/GateEditor.h"
#include "lv2/EditorLink.h"
#include "lv2/Ports.h"
#include "lv2/Uris.h"

namespace gw::lv2 {
namespace {

// The host's ui:scaleFactor among the instantiation's options (a float), or 0 when it gives
// none: then the editor takes the system's.
double hostScaleFactor(const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
  const auto* option =
      static_cast<const LV2_Options_Option*>(lv2_features_data(features, LV2_OPTIONS__options));
  if (map == nullptr || option == nullptr) return 0.0;
  const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
  for (; option->key != 0; ++option)
    if (option->key == scaleFactor && option->type == atomFloat && option->size == sizeof(float) &&
        option->value != nullptr)
      return *static_cast<const float*>(option->value);
  return 0.0;
}

// The effect as the editor sees it, with the host's ports kept in step: after each edit or
// pattern command of the editor, every ported value that it changed is written to its port,
// so the host records the edit and its ports agree with the instance (a pattern selection
// changes Pattern and the 48 steps the ports show).
class PortSyncedEffect final : public EditedEffect {
 public:
  PortSyncedEffect(EditedEffect& effect, LV2UI_Write_Function write, LV2UI_Controller controller)
      : effect_(effect), write_(write), controller_(controller) {
    for (int port = 0; port < kControlPortCount; ++port)
      known_[static_cast<std::size_t>(port)] = effect_.getParameter(parameterOfPort(port));
  }
  // The host's value of `port` (its port events).
  void portChanged(std::uint32_t port, float value) {
    if (port < static_cast<std::uint32_t>(kControlPortCount)) known_[port] = value;
  }

  float getParameter(std::int32_t index) override { return effect_.getParameter(index); }
  void automateParameter(std::int32_t index, float value) override {
    effect_.automateParameter(index, value);
    syncPorts();
  }
  void beginEdit(std::int32_t index) override { effect_.beginEdit(index); }
  void endEdit(std::int32_t index) override { effect_.endEdit(index); }
  void hostIdle() override { effect_.hostIdle(); }
  void selectPattern(int parameterIndex) override {
    effect_.selectPattern(parameterIndex);
    syncPorts();
  }
  std::int32_t getCurrentPattern() const override { return effect_.getCurrentPattern(); }
  void fillRow(std::uint8_t row, float value) override {
    effect_.fillRow(row, value);
    syncPorts();
  }
  void copyPattern() override { effect_.copyPattern(); }
  void pastePattern() override {
    effect_.pastePattern();
    syncPorts();
  }
  void invertRow(std::uint8_t row) override {
    effect_.invertRow(row);
    syncPorts();
  }
  void refreshEditView() override {
    effect_.refreshEditView();
    syncPorts();
  }
  bool takeEditViewChange() override { return effect_.takeEditViewChange(); }
  std::int32_t getCurrentStep() const override { return effect_.getCurrentStep(); }
  std::int32_t shownStep() const override { return effect_.shownStep(); }
  void setShownStep(std::int32_t step) override { effect_.setShownStep(step); }
  bool editorUpToDate() const override { return effect_.editorUpToDate(); }
  void setEditorUpToDate(bool upToDate) override { effect_.setEditorUpToDate(upToDate); }

 private:
  void syncPorts() {
    for (int port = 0; port < kControlPortCount; ++port) {
      float value = effect_.getParameter(parameterOfPort(port));
      float& known = known_[static_cast<std::size_t>(port)];
      if (std::memcmp(&value, &known, sizeof value) == 0) continue;
      known = value;
      if (write_) write_(controller_, static_cast<std::uint32_t>(port), sizeof value, 0, &value);
    }
  }

  EditedEffect& effect_;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  std::array<float, kControlPortCount> known_{};
};

class Lv2Editor {
 public:
  Lv2Editor(EditorLink& link, LV2UI_Write_Function write, LV2UI_Controller controller,
            double hostScale)
      : link_(link), effect_(link.effect(), write, controller), editor_(effect_, true) {
    // The LV2 editions are new: they offer every scale and look, from the instance's choice
    // (the user's default until a state brings one).
    restores_ = link.editorPreferencesRestores();
    synced_ = link.editorPreferences();
    editor_.offerScalesAndLooks(synced_);
    editor_.setHostScale(hostScale);
  }
  ~Lv2Editor() { editor_.close(); }

  // Opens the editor in `parent`; false when the window system gives no window.
  bool open(void* parent, const LV2UI_Resize* resize, LV2UI_Widget* widget) {
    link_.pendingParameters().clear();  // open reads every value afresh
    editor_.open(parent);
    if (resize) {
      resize->ui_resize(resize->handle, editor_.width(), editor_.height());
      // A later change of scale (the user's, in the about panel) asks for the new size too.
      editor_.setResizeRequest([resize](int width, int height) {
        return resize->ui_resize(resize->handle, width, height) == 0;
      });
    }
    *widget = static_cast<LV2UI_Widget>(editor_.windowHandle());
    return editor_.isOpen();
  }

  int idle() {
    PendingParameters& pending = link_.pendingParameters();
    float value = 0.0f;
    for (int index = 0; index < PendingParameters::kCount; ++index)
      if (pending.take(index, value)) editor_.setParameter(index, value);
    // A restored state's choice comes to the editor; a change the user made in the editor
    // since the last idle goes to the state (only a change, so that a restore arriving
    // meanwhile is not overwritten by what the editor showed before it).
    const std::uint32_t restores = link_.editorPreferencesRestores();
    if (restores != restores_) {
      restores_ = restores;
      synced_ = link_.editorPreferences();
      editor_.setPreferences(synced_);
    } else if (editor_.preferences() != synced_) {
      synced_ = editor_.preferences();
      link_.setEditorPreferences(synced_);
    }
    editor_.idle();
    return 0;
  }

  void portChanged(std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                   const void* buffer) {
    if (protocol != 0 || size != sizeof(float) || !buffer) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    effect_.portChanged(port, value);
  }

 private:
  EditorLink& link_;
  PortSyncedEffect effect_;
  GateEditor editor_;
  std::uint32_t restores_ = 0;  // the link's count of restores the editor has taken
  EditorPreferences synced_;    // the choice the editor and the state last agreed on
};

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  void* parent = lv2_features_data(features, LV2_UI__parent);
  void* instance = lv2_features_data(features, LV2_INSTANCE_ACCESS_URI);
  const auto* resize =
      static_cast<const LV2UI_Resize*>(lv2_features_data(features, LV2_UI__resize));
  // Without the instance the editor has nothing to show; the host shows its own controls.
  if (!parent || !instance || !widget) return nullptr;
  try {
    auto* editor = new (std::nothrow) Lv2Editor(*static_cast<EditorLink*>(instance), write,
                                                controller, hostScaleFactor(features));
    if (!editor) return nullptr;
    if (!editor->open(parent, resize, widget)) {
      delete editor;
      return nullptr;
    }
    return editor;
  } catch (...) {
    return nullptr;
  }
}

void cleanup(LV2UI_Handle handle) { delete static_cast<Lv2Editor*>(handle); }

// The editor shows the instance's values, which it learns from the instance once the
// plug-in has taken a port at its run; the port's value tells which ports to write after an
// edit.
void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
               const void* buffer) {
  static_cast<Lv2Editor*>(handle)->portChanged(port, size, protocol, buffer);
}

int idle(LV2UI_Handle handle) { return static_cast<Lv2Editor*>(handle)->idle(); }

const LV2UI_Idle_Interface kIdle = {&idle};

const void* extensionData(const char* uri) {
  return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdle : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, &instantiate, &cleanup, &portEvent, &extensionData};

}  // namespace
}  // namespace gw::lv2

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
  return index == 0 ? &gw::lv2::kDescriptor : nullptr;
}
