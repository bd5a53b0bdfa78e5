// The VST 3 edit controller of one edition: the host's view of the parameters and the
// program list, and the home of the editor. It keeps a core of its own as its model: the
// component state fills it, the host's setParamNormalized writes it, and the editor shows
// it. The editor's edits go to the host (begin, perform, end edit), its pattern commands to
// the processor as one message each; when values change inside the plug-in (a pattern
// chosen, a program changed, a command run) the host is asked to re-read them, from the next
// idle of the UI thread, never from inside a parameter call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/CoreHost.h"
#include "core/Edition.h"
#include "core/GateCore.h"
#include "editor/EditorPreferences.h"
#include "model/EditedEffect.h"
#include "platform/IdleTimer.h"
#include "vst3/ComSupport.h"
#include "vst3/Messages.h"
#include "vst3/ParameterList.h"
#include "vst3/TimerRelay.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

class Controller;
class EditorView;

// The controller's core as the editor sees it: every pattern command also goes to the
// processor.
class ControllerModel final : public EditedEffect {
 public:
  explicit ControllerModel(Controller& controller) : controller_(controller) {}
  float getParameter(std::int32_t index) override;
  void automateParameter(std::int32_t index, float value) override;
  void beginEdit(std::int32_t index) override;
  void endEdit(std::int32_t index) override;
  void hostIdle() override;
  void selectPattern(int parameterIndex) override;
  std::int32_t getCurrentPattern() const override;
  void fillRow(std::uint8_t row, float value) override;
  void copyPattern() override;
  void pastePattern() override;
  void invertRow(std::uint8_t row) override;
  void refreshEditView() override;
  bool takeEditViewChange() override;
  std::int32_t getCurrentStep() const override;
  std::int32_t shownStep() const override;
  void setShownStep(std::int32_t step) override;
  bool editorUpToDate() const override;
  void setEditorUpToDate(bool upToDate) override;

 private:
  Controller& controller_;
};

class Controller final : public vst3::IEditController,
                         public vst3::IEditController2,
                         public vst3::IUnitInfo,
                         public vst3::IConnectionPoint,
                         private TimerRelay::Owner,
                         private CoreHost {
 public:
  explicit Controller(const Edition& edition);
  ~Controller();  // by the release of the last reference
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // FUnknown
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }

  // IPluginBase
  vst3::tresult VST3CALL initialize(vst3::FUnknown* context) override;
  vst3::tresult VST3CALL terminate() override;

  // IEditController
  vst3::tresult VST3CALL setComponentState(vst3::IBStream* state) override;
  vst3::tresult VST3CALL setState(vst3::IBStream* state) override;
  vst3::tresult VST3CALL getState(vst3::IBStream* state) override;
  vst3::int32 VST3CALL getParameterCount() override { return kParameterCount; }
  vst3::tresult VST3CALL getParameterInfo(vst3::int32 index, vst3::ParameterInfo& info) override;
  vst3::tresult VST3CALL getParamStringByValue(vst3::ParamID id, vst3::ParamValue value,
                                               vst3::String128 string) override;
  vst3::tresult VST3CALL getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                               vst3::ParamValue& value) override;
  vst3::ParamValue VST3CALL normalizedParamToPlain(vst3::ParamID id,
                                                   vst3::ParamValue value) override;
  vst3::ParamValue VST3CALL plainParamToNormalized(vst3::ParamID id,
                                                   vst3::ParamValue plain) override;
  vst3::ParamValue VST3CALL getParamNormalized(vst3::ParamID id) override;
  vst3::tresult VST3CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult VST3CALL setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* VST3CALL createView(vst3::FIDString name) override;

  // IEditController2
  vst3::tresult VST3CALL setKnobMode(vst3::KnobMode mode) override;
  vst3::tresult VST3CALL openHelp(vst3::TBool) override { return vst3::kResultFalse; }
  vst3::tresult VST3CALL openAboutBox(vst3::TBool) override { return vst3::kResultFalse; }

  // IUnitInfo
  vst3::int32 VST3CALL getUnitCount() override { return kUnitCount; }
  vst3::tresult VST3CALL getUnitInfo(vst3::int32 index, vst3::UnitInfo& info) override;
  vst3::int32 VST3CALL getProgramListCount() override { return 1; }
  vst3::tresult VST3CALL getProgramListInfo(vst3::int32 index,
                                            vst3::ProgramListInfo& info) override;
  vst3::tresult VST3CALL getProgramName(vst3::ProgramListID list, vst3::int32 program,
                                        vst3::String128 name) override;
  vst3::tresult VST3CALL getProgramInfo(vst3::ProgramListID, vst3::int32, vst3::CString,
                                        vst3::String128) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3CALL hasProgramPitchNames(vst3::ProgramListID, vst3::int32) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3CALL getProgramPitchName(vst3::ProgramListID, vst3::int32, vst3::int16,
                                             vst3::String128) override {
    return vst3::kResultFalse;
  }
  vst3::UnitID VST3CALL getSelectedUnit() override { return vst3::kRootUnitId; }
  vst3::tresult VST3CALL selectUnit(vst3::UnitID) override { return vst3::kResultOk; }
  vst3::tresult VST3CALL getUnitByBus(vst3::MediaType, vst3::BusDirection, vst3::int32, vst3::int32,
                                      vst3::UnitID& unit) override {
    unit = vst3::kRootUnitId;
    return vst3::kResultOk;
  }
  vst3::tresult VST3CALL setUnitProgramData(vst3::int32, vst3::int32, vst3::IBStream*) override {
    return vst3::kNotImplemented;
  }

  // IConnectionPoint
  vst3::tresult VST3CALL connect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL notify(vst3::IMessage* message) override;

  // The host's run loop, when its context offers one, serves idle().
  void onTick() override { idle(); }

  // The UI thread's idle (the view's timer, the host's run loop): asks the host to re-read
  // the values when they changed inside the plug-in.
  void idle();

  GateCore& core() { return core_; }
  EditedEffect& model() { return model_; }
  // While set, what the core reports is no edit of the user's (the editor's opening selects
  // the current pattern again, which the host need not hear of).
  void setQuiet(bool quiet) { applyingHostValue_ = quiet; }

  // The user's choice of scale and look for this instance, kept in the controller state: a
  // view made later starts from it, and the newest view's editor holds it while it lives.
  EditorPreferences editorPreferences() const;
  void viewMade(EditorView* view) { view_ = view; }
  void viewGone(EditorView* view);

 private:
  friend class ControllerModel;

  // CoreHost: the editor's edits and pattern choices become the host's edits.
  void parameterEdited(std::int32_t index, float value) override;
  void editBegins(std::int32_t index) override;
  void editEnds(std::int32_t index) override;
  void idleWhileTracking() override { idle(); }
  void patternSelectedAtPieceEnd(std::int32_t) override {}

  // The host id of an editor index (the pattern buttons are Pattern), or kNoParamId.
  static vst3::ParamID hostIdOf(std::int32_t index);
  // performEdit, inside a begin and end of its own when no drag of `id` is open.
  void reportEdit(vst3::ParamID id, double value);
  void sendPatternCommand(PatternCommand command, int row, float value);
  void sendValue(vst3::ParamID id, double value);

  vst3::RefCount refs_;
  GateCore core_;
  ControllerModel model_;
  bool bypassed_ = false;
  EditorPreferences preferences_ = loadUserPreferences(defaultPreferences(false));
  EditorView* view_ = nullptr;  // the newest view, while it lives
  vst3::FUnknown* hostContext_ = nullptr;
  TimerRelay* relay_ = nullptr;    // on the context's run loop, when it offers one
  platform::IdleTimer idleTimer_;  // else the thread's timer, where the platform has one
  vst3::IComponentHandler* handler_ = nullptr;
  vst3::IConnectionPoint* peer_ = nullptr;
  // While the host's value is written into the core, the core's reports are not edits.
  bool applyingHostValue_ = false;
  std::vector<vst3::ParamID> dragged_;  // the ids whose drag is open
  std::atomic<bool> restartPending_{false};
};

}  // namespace vst3plugin
}  // namespace gw
