// What the editor library reaches of a plug-in instance through the host's instance access:
// the instance's LV2_Handle is its EditorLink. Both libraries are built from this one
// header, so they agree on it.
#pragma once

#include <cstdint>

#include "editor/EditorPreferences.h"
#include "editor/PendingParameters.h"
#include "model/EditedEffect.h"

namespace gw::lv2 {

class EditorLink {
 public:
  // The effect the editor shows and edits (any thread, lock-free).
  virtual EditedEffect& effect() = 0;
  // Every change of the parameters the editor shows (0..79), from any thread, waiting for
  // the editor's idle.
  virtual PendingParameters& pendingParameters() = 0;
  // The user's choice of scale and look kept in the instance's state (any thread): the
  // editor takes it when the count of restores moved, and hands the user's changes back.
  virtual EditorPreferences editorPreferences() const = 0;
  virtual std::uint32_t editorPreferencesRestores() const = 0;
  virtual void setEditorPreferences(const EditorPreferences& preferences) = 0;

 protected:
  ~EditorLink() = default;
};

}  // namespace gw::lv2
