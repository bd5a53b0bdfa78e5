// One effect built in the test with its real editor, a host that records what the effect
// tells it, and an off-screen host window in which the editor opens; input is scripted on
// that window.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/GateEditor.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/editor/support/Picture.h"
#include "vst2/GateEffect.h"
#include "vst2/Vst2Editor.h"

namespace gwed {

struct HostNote {
  int opcode;
  int index;
  float value;  // the value of an automation
  bool operator==(const HostNote& o) const {
    return opcode == o.opcode && index == o.index && value == o.value;
  }
};

// Records audioMasterAutomate, audioMasterBeginEdit, audioMasterEndEdit and audioMasterIdle,
// from any thread; and audioMasterSizeWindow (index the width, value the height), which it
// answers with `sizeWindowAnswer`.
class NoteTakingHost {
 public:
  static vst::intptr VSTCALLBACK callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                          vst::intptr value, void* ptr, float opt);
  std::vector<HostNote> notes() const;
  std::vector<HostNote> notesOf(int opcode) const;
  void clear();
  std::atomic<int> sizeWindowAnswer{1};

 private:
  void note(const HostNote& n);
  mutable std::mutex mutex_;
  std::vector<HostNote> notes_;
};

class EditorRig {
 public:
  // The mono plug-in, or another edition (which offers the scales and looks).
  explicit EditorRig(const gw::Edition& edition = gw::kMonoEdition);
  ~EditorRig();

  gw::GateEffect& effect() { return *effect_; }
  gw::GateEditor& editor() { return *editor_; }
  NoteTakingHost& host() { return host_; }
  const gw::EditorControls& controls() const { return editor_->controls(); }
  platform::headless::HeadlessWindow& window();
  platform::headless::HeadlessHost& hostWindow() { return *window_; }

  // Opens the editor in the off-screen host window and shows it as a host would: the window
  // is painted, then idled once (the repaint after the program change).
  void open();
  // Only opens the editor and paints the window, without an idle.
  void openWindow();
  void close() { editor_->close(); }
  // Opens, paints and idles twice (the second idle marks the column being played).
  void openSettled();

  // A plain left click at a window point, held for the given tracking passes.
  void click(int x, int y, std::vector<platform::PointerState> passes = {});
  Picture shownPicture();

 private:
  NoteTakingHost host_;
  std::unique_ptr<gw::GateEffect> effect_;
  gw::GateEditor* editor_ = nullptr;
  std::unique_ptr<platform::headless::HeadlessHost> window_;
};

}  // namespace gwed
