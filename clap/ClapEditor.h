// The editor embedded through CLAP's gui extension: the same editor as every format, in the
// host's window (x11 on Linux, win32 on Windows), of the editor's own size at its scale (the
// user's choice, else the host's set_scale, else the system's) and not resizable by
// dragging; a scale the user picks on the panel asks the host for the new size. Its idle comes from
// the host's timer support where the host offers it, else from a timer of its own (Windows).
// Everything here runs on the main thread. Its displays show the value texts, as every edition's
// but the mono VST 2 plug-in's.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "clap/ClapAbi.h"
#include "core/CoreHost.h"
#include "editor/GateEditor.h"
#include "platform/IdleTimer.h"

namespace gw {

class ClapEditor final : public ParameterListener {
 public:
  ClapEditor(EditedEffect& effect, const clap_host_t* host);
  ~ClapEditor();

  static const char* windowApi();
  bool isApiSupported(const char* api, bool floating) const;
  bool create(const char* api, bool floating);
  void destroy();
  bool size(std::uint32_t& width, std::uint32_t& height);
  // The host's scale (2.0 = 200 %); false for a factor that is no scale.
  bool setScale(double factor);
  // The user's choice of scale and look for this instance, kept in the state.
  const EditorPreferences& preferences() const { return editor_.preferences(); }
  void setPreferences(const EditorPreferences& p) { editor_.setPreferences(p); }
  bool setParent(const clap_window_t* window);
  bool show() { return created_; }
  bool hide() { return created_; }
  void onTimer(clap_id id);

  // Any thread: a changed value reaches the open editor through its mailbox.
  void parameterChanged(std::int32_t index, float value) override;

 private:
  static void ownTimer(void* self);
  void startIdle();
  void stopIdle();

  const clap_host_t* host_;
  const clap_host_timer_support_t* hostTimers_ = nullptr;
  const clap_host_gui_t* hostGui_ = nullptr;
  GateEditor editor_;
  bool created_ = false;
  clap_id timer_ = CLAP_INVALID_ID;
  platform::IdleTimer ownTimer_;
};

}  // namespace gw
