// The effect side of the VST 2 interface: holds the AEffect record the host sees, turns
// the host's calls into virtual operations and gives the fixed answers of a plain effect.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "vst/EditorBase.h"
#include "vst/vst2.h"

namespace vst {

class EffectBase {
 public:
  EffectBase(audioMasterCallback host, int32 numPrograms, int32 numParams);
  virtual ~EffectBase();
  EffectBase(const EffectBase&) = delete;
  EffectBase& operator=(const EffectBase&) = delete;

  AEffect* aeffect() { return &effect_; }
  static EffectBase* fromAEffect(AEffect* effect);

  // Operations a plug-in replaces.
  virtual void setParameter(int32 index, float value);
  virtual float getParameter(int32 index);
  virtual void process(float** inputs, float** outputs, int32 sampleFrames);
  virtual void processReplacing(float** inputs, float** outputs, int32 sampleFrames);
  virtual void setProgram(int32 program);
  virtual void setProgramName(const char* name);
  // `text` holds at least kVstMaxProgNameLen bytes.
  virtual void getProgramName(char* text);
  // `text` holds at least kVstMaxParamStrLen bytes.
  virtual void getParameterLabel(int32 index, char* text);
  virtual void getParameterDisplay(int32 index, char* text);
  virtual void getParameterName(int32 index, char* text);
  // `text` holds at least kVstMaxVendorStrLen bytes; answer true when written.
  virtual bool getVendorString(char* text);
  // effGetChunk: points `data` at a buffer the effect owns, valid until the next call or
  // effClose, and answers its size; 0 when there is none. `program`: the current program
  // only (any index but 0), else the whole bank.
  virtual int32 getChunk(void** data, bool program);
  // effSetChunk: restores `size` bytes from getChunk; answers 1 when taken, 0 when refused.
  virtual int32 setChunk(const void* data, std::size_t size, bool program);
  // `text` holds at least kVstMaxEffectNameLen and kVstMaxProductStrLen bytes; answer true
  // when written. A plain effect answers neither.
  virtual bool getEffectName(char* text);
  virtual bool getProductString(char* text);
  // effGetProgramNameIndexed: `text` holds at least kVstMaxProgNameLen bytes; answer true
  // when the name of `program` was written. A plain effect answers none.
  virtual bool getProgramNameIndexed(int32 program, char* text);
  // effVendorSpecific: 0 unless an effect takes the message.
  virtual intptr vendorSpecific(int32 index, intptr value, void* ptr, float opt);

  // setParameter, then audioMasterAutomate with the same index and value.
  void automateParameter(int32 index, float value);
  // The editor's notes to the host: a drag of a parameter begins and ends, and the host's
  // idle while the editor follows the mouse.
  void beginEdit(int32 index) { callHost(audioMasterBeginEdit, index); }
  void endEdit(int32 index) { callHost(audioMasterEndEdit, index); }
  void hostIdle() { callHost(audioMasterIdle); }

  int32 getProgram() const { return currentProgram_.load(std::memory_order_relaxed); }
  float sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
  int32 blockSize() const { return blockSize_.load(std::memory_order_relaxed); }
  EditorBase* editor() const { return editor_.get(); }

  // The dispatcher; every opcode number and argument is accepted.
  intptr dispatch(int32 opcode, int32 index, intptr value, void* ptr, float opt);

 protected:
  intptr callHost(int32 opcode, int32 index = 0, intptr value = 0, void* ptr = nullptr,
                  float opt = 0.0f);
  void setCurrentProgramIndex(int32 program) {
    currentProgram_.store(program, std::memory_order_relaxed);
  }
  void setNumInputs(int32 n) { effect_.numInputs = n; }
  void setNumOutputs(int32 n) { effect_.numOutputs = n; }
  void setUniqueID(int32 id) { effect_.uniqueID = id; }
  void setFlag(int32 flag, bool on) {
    effect_.flags = on ? (effect_.flags | flag) : (effect_.flags & ~flag);
  }
  // Takes ownership; sets or clears effFlagsHasEditor.
  void setEditor(std::unique_ptr<EditorBase> editor);

 private:
  intptr dispatchEditor(int32 opcode, int32 index, intptr value, void* ptr, float opt);

  AEffect effect_{};
  audioMasterCallback host_;
  std::atomic<float> sampleRate_{44100.0f};
  std::atomic<int32> blockSize_{1024};
  std::atomic<int32> currentProgram_{0};
  std::unique_ptr<EditorBase> editor_;
};

}  // namespace vst
