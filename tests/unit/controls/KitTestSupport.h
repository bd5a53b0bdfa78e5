// What the kit's tests share: the recording listener, a headless frame, pointer states, and
// pictures saved for failed comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordingListener.h"
#include "controls/EditListener.h"
#include "controls/KitControl.h"
#include "controls/KitFrame.h"
#include "platform/headless/HeadlessWindow.h"

namespace kittest {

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
