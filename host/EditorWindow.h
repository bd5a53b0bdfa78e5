// A window of the host's own in which a plug-in's editor opens, as a host shows it: on Linux
// an X11 top-level window (its id is the parent handed to effEditOpen), on Windows a Win32
// window (its HWND). The editor is opened with effEditGetRect and effEditOpen, driven with
// effEditIdle and closed with effEditClose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

class EditorWindow {
 public:
  // Opens a window of the editor's size at the screen's top left corner and the editor in
  // it. Null with a reason when there is no display or the plug-in has no editor.
  static std::unique_ptr<EditorWindow> open(Plugin& plugin, std::string& error);
  // effEditClose, then the window is destroyed.
  virtual ~EditorWindow() = default;

  // Handles the window system's pending events, then sends effEditIdle; `times` rounds with
  // `pauseMilliseconds` between them.
  virtual void idle(int times = 1, int pauseMilliseconds = 0) = 0;
  // What the window shows now: 0x00RRGGBB, rows top to bottom; false when it cannot be read.
  virtual bool capture(std::vector<std::uint32_t>& pixels) = 0;
  // Hands a key to the editor as a host does with the keys its window receives: effEditKeyDown
  // (effEditKeyUp when `down` is false) with the VST 2 virtual key (vst::VKEY_UP ...) and
  // modifier bits (vst::MODIFIER_SHIFT ...). Answers the editor's reply: 1 when a control took
  // the key, else -1. On X11, idle() does this for the key events the window receives.
  vst::intptr key(int virtualKey, int modifiers = 0, bool down = true);

  int width() const { return width_; }
  int height() const { return height_; }
  // The window's top left corner on the screen.
  int screenX() const { return screenX_; }
  int screenY() const { return screenY_; }

 protected:
  EditorWindow(Plugin& plugin, int width, int height)
      : plugin_(plugin), width_(width), height_(height) {}
  Plugin& plugin_;
  int width_;
  int height_;
  int screenX_ = 0;
  int screenY_ = 0;
};

// The editor's size from effEditGetRect; false when it gives none.
bool editorSize(Plugin& plugin, int& width, int& height);

}  // namespace host
