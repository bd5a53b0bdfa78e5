/*
 * Passes VST 2 editor requests on to a GateEditor and translates arguments and answers between the
 * two. Key events go through kitKeyEvent, which maps the virtual key and the modifier bits
 * separately and leaves the character as it came. createGateEditor builds the wrapper around the
 * effect's core and, for editions other than the mono one, sets up scales and window resizing
 * before it hands the editor over. gateEditorOf finds the inner editor again from the effect.
 */
#include "vst2/Vst2Editor.h"

namespace gw {
namespace {

int kitKey(vst::int32 virtualKey) {
  switch (virtualKey) {
    // Zero means that the event has no virtual key; it stays apart from the default, which stands
    // for a key not listed here.
    case 0: return platform::kKeyNone;
    case vst::VKEY_LEFT: return platform::kKeyLeft;
    case vst::VKEY_UP: return platform::kKeyUp;
    case vst::VKEY_RIGHT: return platform::kKeyRight;
    case vst::VKEY_DOWN: return platform::kKeyDown;
    case vst::VKEY_PAGEUP: return platform::kKeyPageUp;
    case vst::VKEY_PAGEDOWN: return platform::kKeyPageDown;
    case vst::VKEY_HOME: return platform::kKeyHome;
    case vst::VKEY_END: return platform::kKeyEnd;
    case vst::VKEY_RETURN: return platform::kKeyReturn;
    case vst::VKEY_ESCAPE: return platform::kKeyEscape;
    case vst::VKEY_TAB: return platform::kKeyTab;
    case vst::VKEY_BACK: return platform::kKeyBackspace;
    case vst::VKEY_SPACE: return platform::kKeySpace;
    default: return platform::kKeyOther;
  }
}

int kitModifiers(vst::int32 modifiers) {
  // The bits are tested one by one, so held keys combine: shift with control gives kShiftKey |
  // kControlKey.
  int kit = 0;
  if (modifiers & vst::MODIFIER_SHIFT) kit |= platform::kShiftKey;
  if (modifiers & vst::MODIFIER_ALTERNATE) kit |= platform::kAltKey;
  if (modifiers & vst::MODIFIER_COMMAND) kit |= platform::kCommandKey;
  if (modifiers & vst::MODIFIER_CONTROL) kit |= platform::kControlKey;
  return kit;
}

}  // namespace

platform::KeyEvent kitKeyEvent(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers) {
  return {character, kitKey(virtualKey), kitModifiers(modifiers)};
}

Vst2Editor::Vst2Editor(EditedEffect& effect, bool showsValueTexts)
    : editor_(effect, showsValueTexts) {}

// The editor's size as it is now (it may change with its scale), in the record the host
// reads until its next request.
vst::intptr Vst2Editor::getRect(vst::ERect** rect) {
  rect_.top = 0;
  rect_.left = 0;
  // With top and left at 0, bottom and right are the height and width themselves, narrowed to the
  // record's 16 bits.
  rect_.bottom = static_cast<std::int16_t>(editor_.height());
  rect_.right = static_cast<std::int16_t>(editor_.width());
  if (rect != nullptr) *rect = &rect_;
  return 1;
}

vst::intptr Vst2Editor::setContentScale(float factor) {
  if (!editor_.offersScalesAndLooks()) return 0;
  editor_.setHostScale(factor);
  return 1;
}

vst::intptr Vst2Editor::open(void* parent) { return editor_.open(parent) ? 1 : 0; }

vst::intptr Vst2Editor::keyDown(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers) {
  return editor_.keyDown(kitKeyEvent(character, virtualKey, modifiers));
}

vst::intptr Vst2Editor::keyUp(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers) {
  return editor_.keyUp(kitKeyEvent(character, virtualKey, modifiers));
}

vst::intptr Vst2Editor::setKnobDragMode(vst::int32 mode) {
  editor_.setKnobDragMode(mode);
  return 1;
}

std::unique_ptr<vst::EditorBase> createGateEditor(GateEffect& effect) {
  auto glue = std::make_unique<Vst2Editor>(effect.core(), effect.core().edition().showsValueTexts);
  // The specified mono plug-in keeps its one window; every other edition offers the scales
  // and looks, starting from the user's default in the settings file.
  if (effect.core().edition().uniqueId != kMonoEdition.uniqueId) {
    GateEditor& editor = glue->editor();
    editor.offerScalesAndLooks(loadUserPreferences(defaultPreferences(false)));
    // The callback keeps a reference to the effect, so it must not be called once the effect is
    // gone.
    editor.setResizeRequest(
        [&effect](int width, int height) { return effect.requestEditorSize(width, height); });
  }
  return glue;
}

GateEditor* gateEditorOf(GateEffect& effect) {
  // The cast gives null both for an effect without an editor and for an editor of another type.
  auto* glue = dynamic_cast<Vst2Editor*>(effect.editor());
  return glue ? &glue->editor() : nullptr;
}

}  // namespace gw
