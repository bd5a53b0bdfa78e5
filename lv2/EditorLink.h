// What the editor library reaches of a plug-in instance through the host's instance access:
// the instance's LV2_Handle is its EditorLink. Both libraries are built from this one
// header, so they agree on it.
#pragma once

#include <cstdint>

#include "editor/PendingParameters.h"
#include "model/EditedEffect.h"

namespace gw::lv2 {

// The open editor's way to the host's control ports (the UI's write function).
class PortWriter {
 public:
  virtual void writePort(int port, float value) = 0;

 protected:
  ~PortWriter() = default;
};

class EditorLink {
 public:
  // The effect the editor shows and edits (any thread, lock-free).
  virtual EditedEffect& effect() = 0;
  // Every change of the parameters the editor shows (0..79), from any thread, waiting for
  // the editor's idle.
  virtual PendingParameters& pendingParameters() = 0;
  // The editor's edits of ported values go on to the host's ports through `writer` (null:
  // no editor). Set and cleared on the editor's thread, which is the thread the edits come
  // from.
  virtual void setPortWriter(PortWriter* writer) = 0;

 protected:
  ~EditorLink() = default;
};

}  // namespace gw::lv2
