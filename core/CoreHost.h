// What the core tells the host, through the adapter of the host's plug-in format. Each
// adapter implements it in its own way (VST 2: the host callback).
#pragma once

#include <cstdint>

#include "model/EditedEffect.h"  // ParameterListener

namespace gw {

class CoreHost {
 public:
  // The user changed a parameter (an edit in the editor, or a pattern command): the value
  // is already written; the host is to record it (VST 2: its automation callback).
  virtual void parameterEdited(std::int32_t index, float value) = 0;
  // A drag of a parameter begins and ends.
  virtual void editBegins(std::int32_t index) = 0;
  virtual void editEnds(std::int32_t index) = 0;
  // The host's idle while a control of the editor follows the mouse.
  virtual void idleWhileTracking() = 0;
  // At the end of a piece, on the audio thread: a write of the Pattern parameter was carried
  // out, and the pattern button `buttonIndex` (22..31) is now current. VST 2 reports the
  // button as a user edit; a later format may report Pattern as a change of its own, or not
  // at all when the write came from that host.
  virtual void patternSelectedAtPieceEnd(std::int32_t buttonIndex) = 0;

 protected:
  ~CoreHost() = default;  // the core never owns its host
};

}  // namespace gw
