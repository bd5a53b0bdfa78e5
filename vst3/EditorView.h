// The plug-in's editor in a VST 3 view: the same editor as every format, in an X11 child of
// the host's window (served by the run loop the frame offers: a timer for the idle, and an
// event handler on the window's X connection that handles its events as they arrive) or a
// Win32 child of its HWND (served by a thread timer). Its size is the editor's; keys go to the
// editor; it can be attached, removed and attached again while audio runs, and released while
// attached.
#pragma once

#include <memory>

#include "editor/EditorPreferences.h"
#include "platform/IdleTimer.h"
#include "vst3/ComSupport.h"
#include "vst3/EventRelay.h"
#include "vst3/TimerRelay.h"
#include "vst3/Vst3Abi.h"

namespace gw {

class GateEditor;

namespace vst3plugin {

class Controller;

class EditorView final : public vst3::IPlugView,
                         public vst3::IPlugViewContentScaleSupport,
                         private TimerRelay::Owner,
                         private EventRelay::Owner {
 public:
  explicit EditorView(Controller& controller);
  ~EditorView();  // by the release of the last reference
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }

  // IPlugView
  vst3::tresult VST3CALL isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult VST3CALL attached(void* parent, vst3::FIDString type) override;
  vst3::tresult VST3CALL removed() override;
  vst3::tresult VST3CALL onWheel(float) override { return vst3::kResultFalse; }
  vst3::tresult VST3CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                   vst3::int16 modifiers) override;
  vst3::tresult VST3CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode,
                                 vst3::int16 modifiers) override;
  vst3::tresult VST3CALL getSize(vst3::ViewRect* size) override;
  vst3::tresult VST3CALL onSize(vst3::ViewRect* newSize) override;
  vst3::tresult VST3CALL onFocus(vst3::TBool) override { return vst3::kResultOk; }
  vst3::tresult VST3CALL setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult VST3CALL canResize() override { return vst3::kResultFalse; }
  vst3::tresult VST3CALL checkSizeConstraint(vst3::ViewRect* rect) override;

  // IPlugViewContentScaleSupport: the host's scale, drawn at the nearest offered scale (a
  // factor that is not a finite positive number is refused).
  vst3::tresult VST3CALL setContentScaleFactor(float factor) override;

  // The run loop's or the thread's timer: the editor's idle and the controller's.
  void onTick() override;
  // The run loop: the window's X connection is readable; its events are handled.
  void onDescriptorReady() override;

  // True while the view's window, being opened or rebuilt, lights the current pattern (no
  // user's choice).
  bool selectingOnOpen() const;
  // The user's choice of scale and look, as the editor holds it.
  const EditorPreferences& preferences() const;
  void setPreferences(const EditorPreferences& preferences);

 private:
  // The editor's window changed (opened, closed, rebuilt): the run loop watches the new
  // window's descriptor (-1: none).
  void watchDescriptor(int descriptor);
  vst3::tresult keyEvent(bool down, vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers);

  vst3::RefCount refs_;
  Controller& controller_;
  std::unique_ptr<GateEditor> editor_;
  vst3::IPlugFrame* frame_ = nullptr;
  vst3::IRunLoop* runLoop_ = nullptr;  // while attached, when the frame offers one
  TimerRelay* relay_ = nullptr;        // while attached, with the run loop
  EventRelay* events_ = nullptr;       // while a window is open, with the run loop
  platform::IdleTimer timer_;
  bool attached_ = false;
};

}  // namespace vst3plugin
}  // namespace gw
