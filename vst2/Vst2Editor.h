// The VST 2 editor glue: a thin wrapper that gives the format-neutral GateEditor the VST 2
// editor requests (effEditGetRect, effEditOpen, effEditClose, effEditIdle, effEditKeyDown,
// effEditKeyUp, effSetEditKnobMode) and the effect's parameter updates, turning VST 2 key
// codes and modifier bits into the kit's.
#pragma once

#include <memory>

#include "editor/GateEditor.h"
#include "platform/ChildWindow.h"
#include "vst/EditorBase.h"
#include "vst2/GateEffect.h"

namespace gw {

class Vst2Editor : public vst::EditorBase {
 public:
  // showsValueTexts: the edition's (Edition::showsValueTexts), for the FACTOR display.
  Vst2Editor(EditedEffect& effect, bool showsValueTexts);

  // effEditGetRect: the editor's rectangle, held here; answers 1.
  vst::intptr getRect(vst::ERect** rect) override;
  // effEditOpen: parent is an HWND on Windows, an X11 window id on Linux; answers 1.
  vst::intptr open(void* parent) override;
  void close() override { editor_.close(); }
  void idle() override { editor_.idle(); }
  vst::intptr keyDown(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers) override;
  vst::intptr keyUp(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers) override;
  vst::intptr setKnobDragMode(vst::int32 mode) override;
  void setParameter(vst::int32 index, float value) override { editor_.setParameter(index, value); }
  // The vendor-specific scale message: 1 when the editor offers scales (every edition but
  // the mono plug-in), else 0.
  vst::intptr setContentScale(float factor) override;

  GateEditor& editor() { return editor_; }

 private:
  GateEditor editor_;
  vst::ERect rect_{};
};

// A VST 2 key event as the kit's: the virtual key as a kit key, the modifier bits as the
// kit's modifier keys.
platform::KeyEvent kitKeyEvent(vst::int32 character, vst::int32 virtualKey, vst::int32 modifiers);

// The plug-in's editor (an EditorFactory): a GateEditor that sees the effect's core.
std::unique_ptr<vst::EditorBase> createGateEditor(GateEffect& effect);

// The GateEditor of an effect made with createGateEditor, or null.
GateEditor* gateEditorOf(GateEffect& effect);

}  // namespace gw
