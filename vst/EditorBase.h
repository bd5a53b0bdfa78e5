// What the effect base asks of an editor: the VST 2 editor requests, and the parameter
// updates that the effect passes on. The plug-in's editor derives from it.
#pragma once

#include "vst/vst2.h"

namespace vst {

class EditorBase {
 public:
  virtual ~EditorBase() = default;

  // effEditGetRect: hands out the editor's own rectangle; answers 1.
  virtual intptr getRect(ERect** rect) = 0;
  // effEditOpen: parent is an HWND on Windows, an X11 window id on Linux.
  virtual intptr open(void* parent) = 0;
  virtual void close() = 0;
  virtual void idle() = 0;
  // Answer 1 when a control took the key, else -1.
  virtual intptr keyDown(int32 character, int32 virtualKey, int32 modifiers) = 0;
  virtual intptr keyUp(int32 character, int32 virtualKey, int32 modifiers) = 0;
  virtual intptr setKnobDragMode(int32 mode) = 0;
  // A parameter of the effect changed; reached from any thread.
  virtual void setParameter(int32 index, float value) = 0;
  // The host's scale of the editor's window, from its vendor-specific message; answers 1
  // when the editor takes it. An editor of one fixed size answers 0, as this default does.
  virtual intptr setContentScale(float) { return 0; }
};

}  // namespace vst
