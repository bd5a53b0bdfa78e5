// The editor library: the plug-in's editor as an X11 UI inside the host's window (ui:parent),
// driven by the host's idle calls (ui:idleInterface). It needs the host's instance access:
// the editor works on the instance itself, so pattern commands, every stored value and the
// step display work as in the other formats. Edits of the ported values also go to the
// host's ports (the UI's write function), so the host records their automation.
#include <X11/Xlib.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "editor/GateEditor.h"
#include "lv2/EditorLink.h"
#include "lv2/Uris.h"

namespace gw::lv2 {
namespace {

const void* featureData(const LV2_Feature* const* features, const char* uri) {
  for (; features && *features; ++features)
    if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
  return nullptr;
}

// The window the editor made in `parent`: its newest child.
Window childOf(Window parent) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  Window root = 0, up = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) && count > 0)
    found = children[count - 1];
  if (children) XFree(children);
  XCloseDisplay(display);
  return found;
}

class Lv2Editor final : public PortWriter {
 public:
  Lv2Editor(EditorLink& link, LV2UI_Write_Function write, LV2UI_Controller controller)
      : link_(link), write_(write), controller_(controller), editor_(link.effect()) {}
  ~Lv2Editor() {
    link_.setPortWriter(nullptr);
    editor_.close();
  }

  // Opens the editor in `parent`; false when the window system gives no window.
  bool open(void* parent, const LV2UI_Resize* resize, LV2UI_Widget* widget) {
    link_.pendingParameters().clear();  // open reads every value afresh
    link_.setPortWriter(this);
    editor_.open(parent);
    if (resize) resize->ui_resize(resize->handle, editor_.width(), editor_.height());
    const Window child = childOf(static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent)));
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(child));
    return editor_.isOpen();
  }

  int idle() {
    PendingParameters& pending = link_.pendingParameters();
    float value = 0.0f;
    for (int index = 0; index < PendingParameters::kCount; ++index)
      if (pending.take(index, value)) editor_.setParameter(index, value);
    editor_.idle();
    return 0;
  }

  void writePort(int port, float value) override {
    if (write_) write_(controller_, static_cast<std::uint32_t>(port), sizeof value, 0, &value);
  }

 private:
  EditorLink& link_;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  GateEditor editor_;
};

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
  void* instance = const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI));
  const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
  // Without the instance the editor has nothing to show; the host shows its own controls.
  if (!parent || !instance || !widget) return nullptr;
  try {
    auto* editor =
        new (std::nothrow) Lv2Editor(*static_cast<EditorLink*>(instance), write, controller);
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

// The editor learns of port changes from the instance itself, once the plug-in has taken
// them at its run.
void portEvent(LV2UI_Handle, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {}

int idle(LV2UI_Handle handle) { return static_cast<Lv2Editor*>(handle)->idle(); }

const LV2UI_Idle_Interface kIdle = {&idle};

const void* extensionData(const char* uri) {
  return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdle : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, &instantiate, &cleanup, &portEvent, &extensionData};

}  // namespace
}  // namespace gw::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
  return index == 0 ? &gw::lv2::kDescriptor : nullptr;
}
