// The editor embedded through CLAP's gui extension: the same editor as every format, in the
// host's window (x11 on Linux, win32 on Windows), of the editor's own size at its scale (the
// user's choice, else the host's set_scale, else the system's) and not resizable by
// dragging; a scale the user picks on the panel asks the host for the new size. Its idle
// comes from the host's timer support where the host offers it, else from a timer of its own
// (Windows). On Linux, where the host offers posix-fd-support, the window's X connection is
// watched too: registered for reading while a window is open (each window has a connection
// of its own, so a rebuilt window is registered anew), its events handled in on_fd as soon
// as they arrive; the idle still handles any that Xlib has already queued. A host that
// refuses the descriptor, or reports an error on it, leaves the events to the idle alone, as
// without fd support. Everything here runs on the main thread. Its displays show the value
// texts, as every edition's but the mono VST 2 plug-in's.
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
  // The host's event loop: `fd` is ready. Only the watched descriptor counts (any other is
  // ignored); an error on it ends the watch (unregistered; the idle goes on handling the
  // window's events); readable, its events are handled.
  void onFd(int fd, clap_posix_fd_flags_t flags);
  // True while the window being opened lights the current pattern (no user's choice).
  bool selectingOnOpen() const { return editor_.selectingOnOpen(); }
  // The descriptor the host watches for the open window; -1 when none is watched.
  int watchedDescriptor() const { return watchedFd_; }

  // Any thread: a changed value reaches the open editor through its mailbox.
  void parameterChanged(std::int32_t index, float value) override;

 private:
  static void ownTimer(void* self);
  void startIdle();
  void stopIdle();
  // The editor's window changed: the old descriptor unregistered, the new one registered.
  void watchDescriptor(int descriptor);

  const clap_host_t* host_;
  const clap_host_timer_support_t* hostTimers_ = nullptr;
  const clap_host_gui_t* hostGui_ = nullptr;
  const clap_host_posix_fd_support_t* hostFds_ = nullptr;  // asked at create
  GateEditor editor_;
  bool created_ = false;
  clap_id timer_ = CLAP_INVALID_ID;
  int watchedFd_ = -1;
  platform::IdleTimer ownTimer_;
};

}  // namespace gw
