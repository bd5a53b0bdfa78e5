/*
 * Runs the real editor against a headless host window and copies out its pixels. The longer
 * overload builds a temporary effect, prepares it in the order preferences, bank, program,
 * adjustment, and hands it to the shorter one, which opens, paints, idles and closes the editor.
 */
#include "plugin/EditorPicture.h"

#include "editor/GateEditor.h"
#include "platform/headless/HeadlessWindow.h"
#include "vst2/GateEffect.h"
#include "vst2/Vst2Editor.h"

namespace gw {
namespace {

vst::intptr VSTCALLBACK quietHost(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr, void*,
                                  float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

}  // namespace

EditorPicture drawEditorPicture(GateEffect& effect) {
  EditorPicture picture;
  GateEditor* editor = gateEditorOf(effect);
  if (editor == nullptr) return picture;
  platform::headless::HeadlessHost host;
  editor->open(host.parentHandle());
  platform::headless::HeadlessWindow* window = host.window();
  if (window != nullptr) {
    window->expose();  // as a real window is painted when it appears
    // The first idle repaints everything after the program change; the second marks the
    // column being played.
    editor->idle();
    editor->idle();
    // Copied while the editor is still open; without a window the picture stays 0 by 0.
    picture.width = window->width();
    picture.height = window->height();
    picture.pixels = window->pixels();
  }
  editor->close();
  return picture;
}

bool drawEditorPicture(const std::vector<std::uint8_t>& bank, int program, EditorPicture& picture,
                       std::string& error, const std::function<void(GateEffect&)>& adjust,
                       const EditorPictureStyle& style) {
  // Checked before anything is built; on either failure `picture` keeps its old contents.
  if (program < 0 || program >= kNumPrograms) {
    error = "program " + std::to_string(program) + " is outside 0..29";
    return false;
  }
  // Declared before the effect, so it is destroyed after it.
  platform::SilentLoadEnvironment environment;
  // Only 100 % Classic gets the mono edition: 125 % Classic or 100 % Clear makes a stereo one.
  GateEffect effect(&quietHost, environment, &createGateEditor,
                    style.isSpecifiedWindow() ? kMonoEdition : kStereoEdition);
  if (!style.isSpecifiedWindow()) {
    EditorPreferences chosen;
    chosen.scalePercent = style.scalePercent;
    chosen.look = style.look;
    if (GateEditor* editor = gateEditorOf(effect)) editor->setPreferences(chosen);
  }
  if (!bank.empty() && !effect.loadBank(bank.data(), bank.size())) {
    error = "the bank is damaged";
    return false;
  }
  effect.setProgram(program);
  if (adjust) adjust(effect);
  picture = drawEditorPicture(effect);
  return true;
}

}  // namespace gw
