// What the kit's tests share: a listener that records what the controls tell the editor (and
// draws like the editor does), a headless frame, and pictures saved for failed comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/EditListener.h"
#include "controls/KitControl.h"
#include "controls/KitFrame.h"
#include "platform/headless/HeadlessWindow.h"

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

  std::vector<float> values() const;

  std::vector<Edit> edits;
  std::vector<std::string> log;  // "begin 7", "edit 7", "end 7" in order
  int idlePasses = 0;
};

platform::PointerState at(int x, int y, int buttons = platform::kLeftButton, int modifiers = 0);

// A frame of the given size in a headless host window.
struct HeadlessFrame {
  explicit HeadlessFrame(kit::Rect rect = {0, 0, 48, 64}, kit::EditListener* editor = nullptr);
  platform::headless::HeadlessWindow& window() { return *host.window(); }
  platform::headless::HeadlessHost host;
  kit::KitFrame frame;
};

// Colour of what the headless window shows.
std::uint32_t shown(HeadlessFrame& f, int x, int y);

// Saves the window's picture as <test name>.png in the working folder, where the PNG support
// is built; answers the file name or why not.
std::string savePicture(HeadlessFrame& f, const std::string& what);

}  // namespace kittest
