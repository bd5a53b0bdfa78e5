/*
 * Stores each edit before drawing the control, and draws only when a context came with it, so key
 * edits are recorded without any drawing.
 */
#include "RecordingListener.h"

#include "controls/DrawContext.h"

namespace kittest {

void RecordingListener::controlEdited(kit::DrawContext* context, kit::KitControl& control) {
  edits.push_back({control.tag(), control.value(), context != nullptr});
  log.push_back("edit " + std::to_string(control.tag()));
  if (context != nullptr) control.drawIfNeeded(*context);
}

std::vector<float> RecordingListener::values() const {
  std::vector<float> v;
  for (const Edit& e : edits) v.push_back(e.value);
  return v;
}

}  // namespace kittest
