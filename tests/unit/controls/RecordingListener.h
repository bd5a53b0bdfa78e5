// A listener that records what the controls tell the editor, and draws like the editor does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/EditListener.h"
#include "controls/KitControl.h"

namespace kittest {

struct Edit {
  std::int32_t tag;
  float value;
  bool withContext;
};

// Records edits, tracking passes and begin/end edit; draws an edited control on the context
// when it needs it, as the editor does.
class RecordingListener : public kit::EditListener {
 public:
  void controlEdited(kit::DrawContext* context, kit::KitControl& control) override;
  void idleWhileTracking() override { ++idlePasses; }
  void beginEdit(std::int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
  void endEdit(std::int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
  void systemScaleChanged() override { ++systemScaleChanges; }

  std::vector<float> values() const;

  std::vector<Edit> edits;
  std::vector<std::string> log;  // "begin 7", "edit 7", "end 7" in order
  int idlePasses = 0;
  int systemScaleChanges = 0;
};

}  // namespace kittest
