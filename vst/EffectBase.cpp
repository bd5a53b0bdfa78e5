#include "vst/EffectBase.h"

#include <cstdint>
#include <cstring>

#include "vst/HostText.h"

namespace vst {
namespace {

// A text query: the text `query` writes into a buffer of kSize bytes, copied into the
// host's buffer, answers 1; a query that writes nothing answers 0 and leaves the host's
// buffer alone.
template <std::size_t kSize, typename Query>
intptr answerTextQuery(char* hostText, Query query) {
  if (!hostText) return 0;
  char text[kSize] = {};
  if (!query(text)) return 0;
  copyHostText(hostText, text, kSize);
  return 1;
}

// The entry functions the host calls through the AEffect record. No exception may cross
// the interface: the dispatcher catches everything and answers 0.
intptr VSTCALLBACK dispatcherEntry(AEffect* e, int32 opcode, int32 index, intptr value, void* ptr,
                                   float opt) {
  EffectBase* effect = EffectBase::fromAEffect(e);
  if (!effect) return 0;
  if (opcode == effClose) {
    delete effect;
    return 1;
  }
  try {
    return effect->dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void VSTCALLBACK processEntry(AEffect* e, float** inputs, float** outputs, int32 frames) {
  if (EffectBase* effect = EffectBase::fromAEffect(e)) effect->process(inputs, outputs, frames);
}

void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs, int32 frames) {
  if (EffectBase* effect = EffectBase::fromAEffect(e))
    effect->processReplacing(inputs, outputs, frames);
}

void VSTCALLBACK setParameterEntry(AEffect* e, int32 index, float value) {
  if (EffectBase* effect = EffectBase::fromAEffect(e)) effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect* e, int32 index) {
  EffectBase* effect = EffectBase::fromAEffect(e);
  return effect ? effect->getParameter(index) : 0.0f;
}

// The modifier bits of a key event arrive as a float; any value outside the int range
// (NaN included) carries no modifier.
int32 modifierBits(float opt) {
  return (opt >= 0.0f && opt < 2147483648.0f) ? static_cast<int32>(opt) : 0;
}

// Whether a value the host passes (64 bits wide on x86-64) fits the 32 bits the effect
// keeps. One that does not is no block size, key or mode at all: its low half would name
// another one.
bool fitsInt32(intptr value) {
  const std::int64_t wide = value;
  return wide >= INT32_MIN && wide <= INT32_MAX;
}

// The virtual key of a key event; a value beyond 32 bits carries no virtual key.
int32 virtualKey(intptr value) { return fitsInt32(value) ? static_cast<int32>(value) : 0; }

}  // namespace

EffectBase::EffectBase(audioMasterCallback host, int32 numPrograms, int32 numParams) : host_(host) {
  effect_.magic = kEffectMagic;
  effect_.dispatcher = dispatcherEntry;
  effect_.process = processEntry;
  effect_.setParameter = setParameterEntry;
  effect_.getParameter = getParameterEntry;
  effect_.numPrograms = numPrograms;
  effect_.numParams = numParams;
  effect_.numInputs = 1;
  effect_.numOutputs = 2;
  effect_.ioRatio = 1.0f;
  effect_.object = this;
  effect_.version = 1;
  effect_.processReplacing = processReplacingEntry;
}

EffectBase::~EffectBase() = default;

EffectBase* EffectBase::fromAEffect(AEffect* effect) {
  if (!effect || effect->magic != kEffectMagic) return nullptr;
  return static_cast<EffectBase*>(effect->object);
}

void EffectBase::setParameter(int32, float) {}
float EffectBase::getParameter(int32) { return 0.0f; }
void EffectBase::process(float**, float**, int32) {}
void EffectBase::processReplacing(float**, float**, int32) {}
void EffectBase::setProgram(int32 program) { setCurrentProgramIndex(program); }
void EffectBase::setProgramName(const char*) {}
void EffectBase::getProgramName(char* text) { text[0] = '\0'; }
void EffectBase::getParameterLabel(int32, char* text) { text[0] = '\0'; }
void EffectBase::getParameterDisplay(int32, char* text) { text[0] = '\0'; }
void EffectBase::getParameterName(int32, char* text) { text[0] = '\0'; }
bool EffectBase::getVendorString(char*) { return false; }
int32 EffectBase::getChunk(void**, bool) { return 0; }
int32 EffectBase::setChunk(const void*, std::size_t, bool) { return 0; }
bool EffectBase::getEffectName(char*) { return false; }
bool EffectBase::getProductString(char*) { return false; }
bool EffectBase::getProgramNameIndexed(int32, char*) { return false; }
intptr EffectBase::vendorSpecific(int32, intptr, void*, float) { return 0; }

void EffectBase::automateParameter(int32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

intptr EffectBase::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  return host_ ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
}

void EffectBase::setEditor(std::unique_ptr<EditorBase> editor) {
  editor_ = std::move(editor);
  setFlag(effFlagsHasEditor, editor_ != nullptr);
}

intptr EffectBase::dispatch(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effSetProgram:
      if (value >= 0 && value < effect_.numPrograms) setProgram(static_cast<int32>(value));
      return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
      if (text) setProgramName(text);
      return 0;
    case effGetProgramName:
      if (text) getProgramName(text);
      return 0;
    case effGetParamLabel:
      if (text) getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      if (text) getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      if (text) getParameterName(index, text);
      return 0;
    case effSetSampleRate: sampleRate_.store(opt, std::memory_order_relaxed); return 0;
    case effSetBlockSize:
      if (fitsInt32(value)) blockSize_.store(static_cast<int32>(value), std::memory_order_relaxed);
      return 0;
    case effSetBlockSizeAndSampleRate:
      if (fitsInt32(value)) blockSize_.store(static_cast<int32>(value), std::memory_order_relaxed);
      sampleRate_.store(opt, std::memory_order_relaxed);
      return 1;
    case effMainsChanged: return 0;  // switching off and on resets nothing
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effEditKeyDown:
    case effEditKeyUp:
    case effSetEditKnobMode: return editor_ ? dispatchEditor(opcode, index, value, ptr, opt) : 0;
    case effIdentify: return fourCharCode('N', 'v', 'E', 'f');
    case effCanBeAutomated:
    case effGetNumProgramCategories:
    case effConnectInput:
    case effConnectOutput:
    case effKeysRequired: return 1;
    case effGetCurrentMidiProgram: return -1;
    case effGetVstVersion: return 2200;
    case effGetVendorString:
      return answerTextQuery<kVstMaxVendorStrLen>(text,
                                                  [this](char* t) { return getVendorString(t); });
    case effGetEffectName:
      return answerTextQuery<kVstMaxEffectNameLen>(text,
                                                   [this](char* t) { return getEffectName(t); });
    case effGetProductString:
      return answerTextQuery<kVstMaxProductStrLen>(text,
                                                   [this](char* t) { return getProductString(t); });
    case effGetProgramNameIndexed:
      // index: the program; value: its category, which the effect does not have.
      return answerTextQuery<kVstMaxProgNameLen>(
          text, [this, index](char* t) { return getProgramNameIndexed(index, t); });
    case effGetChunk: {
      if (!ptr) return 0;
      void* data = nullptr;
      const int32 size = getChunk(&data, index != 0);
      if (size <= 0 || !data) return 0;
      *static_cast<void**>(ptr) = data;
      return size;
    }
    case effSetChunk:
      if (!ptr || value <= 0) return 0;
      return setChunk(ptr, static_cast<std::size_t>(value), index != 0);
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    default:
      // effOpen, effCanDo and every other opcode: 0, with nothing written.
      return 0;
  }
}

intptr EffectBase::dispatchEditor(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  switch (opcode) {
    case effEditGetRect: return ptr ? editor_->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen: return editor_->open(ptr);
    case effEditClose: editor_->close(); return 0;
    case effEditIdle: editor_->idle(); return 0;
    case effEditKeyDown: return editor_->keyDown(index, virtualKey(value), modifierBits(opt));
    case effEditKeyUp: return editor_->keyUp(index, virtualKey(value), modifierBits(opt));
    case effSetEditKnobMode:
      return fitsInt32(value) ? editor_->setKnobDragMode(static_cast<int32>(value)) : 0;
  }
  return 0;
}

}  // namespace vst
