// The VST 2 plug-in: the effect object a VST 2 host reaches through the AEffect record. Each
// of its operations hands over to the format-neutral core (GateCore); what the core tells
// the host becomes a host callback, and the host's time queries become the core's time
// record.
#pragma once

#include <cstdint>
#include <memory>

#include "core/CoreHost.h"
#include "core/Edition.h"
#include "core/GateCore.h"
#include "platform/LoadEnvironment.h"
#include "vst/EffectBase.h"
#include "vst2/HostClock.h"

namespace gw {

class GateEffect;

// Creates the editor of an effect, or null when there is none.
using EditorFactory = std::unique_ptr<vst::EditorBase> (*)(GateEffect& effect);

class GateEffect : public vst::EffectBase,
                   private CoreHost,
                   private ParameterListener,
                   private HostTimeSource {
 public:
  GateEffect(vst::audioMasterCallback host, platform::LoadEnvironment& loadEnvironment,
             EditorFactory editorFactory = nullptr, const Edition& edition = kMonoEdition);
  ~GateEffect() override;

  // Host operations.
  void setParameter(vst::int32 index, float value) override;
  float getParameter(vst::int32 index) override;
  void process(float** inputs, float** outputs, vst::int32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, vst::int32 sampleFrames) override;
  void setProgram(vst::int32 program) override;
  void setProgramName(const char* name) override;
  void getProgramName(char* text) override;
  void getParameterLabel(vst::int32 index, char* text) override;
  void getParameterDisplay(vst::int32 index, char* text) override;
  void getParameterName(vst::int32 index, char* text) override;
  bool getVendorString(char* text) override;
  vst::int32 getChunk(void** data, bool program) override;
  vst::int32 setChunk(const void* data, std::size_t size, bool program) override;
  bool getEffectName(char* text) override;
  bool getProductString(char* text) override;
  bool getProgramNameIndexed(vst::int32 program, char* text) override;
  // The vendor-specific scale message hosts send ('PreS' with 'AeCs', the factor in opt):
  // handed to the editor, which takes it in every edition but the mono plug-in (that answers
  // 0, as for every other vendor-specific message).
  vst::intptr vendorSpecific(vst::int32 index, vst::intptr value, void* ptr, float opt) override;
  // Asks the host to give the editor's window a new size (audioMasterSizeWindow); true when
  // the host says it did.
  bool requestEditorSize(int width, int height);

  // Own operations, in this order; each hands over to the core.
  virtual void resetFilterState();
  // The host's time for the next block: the time queries of every block, as the core's
  // time record (audio thread).
  virtual void updateTimeInfo();
  virtual std::int32_t getCurrentStep() const;
  virtual void switchOffPatternButtons();
  virtual void selectPattern(int parameterIndex);  // 22..31
  virtual std::int32_t getCurrentPattern() const;
  virtual void refreshEditView();
  virtual void processBlock(float** inputs, float** outputs, vst::int32 sampleFrames,
                            bool replacing);
  virtual void fillRow(std::uint8_t row, float value);  // row 0..2, or kWholePattern
  virtual void copyPattern();
  virtual void pastePattern();
  virtual void invertRow(std::uint8_t row);
  virtual void detectByteOrder();

  // Applies a bank file's image program by program, as the default bank is applied (see
  // GateCore::loadBank).
  bool loadBank(const std::uint8_t* data, std::size_t size);

  // The core, which the editor sees as its EditedEffect; state for tests.
  GateCore& core() { return core_; }
  const GateCore& core() const { return core_; }
  const GateProgram& program(int index) const { return core_.program(index); }
  const StepPattern& patternClipboard() const { return core_.patternClipboard(); }
  bool patternChanged() const { return core_.patternChanged(); }
  bool takeEditViewChange() { return core_.takeEditViewChange(); }
  const HostCapabilities& hostCapabilities() const { return capabilities_; }

 private:
  void probeHostCapabilities();
  // The base keeps the current program for effGetProgram; the core changes it too (chunks,
  // banks), so the base takes the core's after each such call.
  void takeCurrentProgram() { setCurrentProgramIndex(core_.currentProgram()); }

  // CoreHost.
  void parameterEdited(std::int32_t index, float value) override;
  void editBegins(std::int32_t index) override { beginEdit(index); }
  void editEnds(std::int32_t index) override { endEdit(index); }
  void idleWhileTracking() override { hostIdle(); }
  void patternSelectedAtPieceEnd(std::int32_t buttonIndex) override;
  // ParameterListener: the editor's lock-free mailbox.
  void parameterChanged(std::int32_t index, float value) override;
  // HostTimeSource: the host's clock, asked once per block.
  bool fetchTime(HostTime& time) override;
  std::intptr_t tempoAt(std::int32_t samplePosition) override;

  GateCore core_;
  HostCapabilities capabilities_;
  TimeRecord blockTime_;  // updateTimeInfo's record, used by the block it was made for
};

}  // namespace gw
