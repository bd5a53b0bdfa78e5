/*
 * Connects the VST 2 side in EffectBase to core_, which does the work on parameters, programs,
 * patterns and audio. Host requests arrive as virtual calls from the base and are mostly
 * forwarded, with text cut to the host's buffer sizes and chunk kinds translated. In the other
 * direction, core_ is given this object, whose callbacks turn edits into host automation and
 * editor updates. For each block the host's time is read into blockTime_ first, using the
 * capabilities probed once during construction, and then core_ processes the samples. The current
 * program index is kept in the base as well as selected in core_, so both must move together.
 */
#include "vst2/GateEffect.h"

#include <cstring>

#include "vst/HostText.h"
#include "vst2/ParameterDisplay.h"
#include "vst2/StereoNames.h"

namespace gw {

GateEffect::GateEffect(vst::audioMasterCallback host, platform::LoadEnvironment& loadEnvironment,
                       EditorFactory editorFactory, const Edition& edition)
    : EffectBase(host, kNumPrograms, kNumParameters), core_(*this, edition) {
  // Replaces the base's default of one input. The host sees two inputs in every edition, even
  // where processBlock reads fewer.
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(edition.uniqueId);
  setFlag(vst::effFlagsCanMono, true);
  setFlag(vst::effFlagsCanReplacing, true);
  setFlag(vst::effFlagsHasVu, false);
  // The host saves every program in its song (effGetChunk), not only the current one.
  setFlag(vst::effFlagsProgramChunks, true);
  callHost(vst::audioMasterNeedIdle);
  // The editor is built once core_ exists, because the factory receives this object. Without a
  // factory the editor stays null, which also clears effFlagsHasEditor, and no listener is
  // registered.
  setEditor(editorFactory ? editorFactory(*this) : nullptr);
  if (editor()) core_.setParameterListener(this);

  core_.startFresh();
  takeCurrentProgram();
  probeHostCapabilities();
  resetFilterState();
  detectByteOrder();
  core_.loadDefaultBank(loadEnvironment);
  // Comes after the bank is loaded, so that the base's index and core_ both end on program 0.
  setProgram(0);
}

GateEffect::~GateEffect() {
  // The listener is taken off before the editor is destroyed, so core_ no longer reports changes
  // to it. The editor is released here and not left to the base, whose members outlive core_: an
  // editor that uses the effect while closing still finds core_ alive.
  core_.setParameterListener(nullptr);
  setEditor(nullptr);
}

void GateEffect::probeHostCapabilities() {
  callHost(vst::audioMasterGetTime, 0, vst::kVstPpqPosValid | vst::kVstTempoValid);
  // A writable array, because callHost takes a void* and a string literal is const.
  char canDo[] = "sendVstTimeInfo";
  capabilities_.sendsTimeInfo = callHost(vst::audioMasterCanDo, 0, 0, canDo) != 0;
  capabilities_.answersTempoAt = callHost(vst::audioMasterTempoAt, 0, 0) != 0;
  // The buffer starts zeroed, so a host that writes nothing does not match. Comparing five bytes
  // includes the terminator: "Buzz" matches, "Buzz2" does not.
  char product[100] = {};
  callHost(vst::audioMasterGetProductString, 0, 0, product);
  capabilities_.isBuzz = std::memcmp(product, "Buzz", 5) == 0;
}

// --- what the core tells the host ----------------------------------------------------------

void GateEffect::parameterEdited(std::int32_t index, float value) {
  // Calls the host directly; automateParameter would send the value through setParameter into
  // core_ a second time.
  callHost(vst::audioMasterAutomate, index, 0, nullptr, value);
}

// The pattern button that became current is reported as a user edit of that button.
void GateEffect::patternSelectedAtPieceEnd(std::int32_t buttonIndex) {
  callHost(vst::audioMasterAutomate, buttonIndex, 0, nullptr, 1.0f);
}

void GateEffect::parameterChanged(std::int32_t index, float value) {
  // Goes to the editor alone; telling the host is the work of parameterEdited.
  if (vst::EditorBase* ed = editor()) ed->setParameter(index, value);
}

// --- parameters and programs ---------------------------------------------------------

void GateEffect::setParameter(vst::int32 index, float value) { core_.setParameter(index, value); }

float GateEffect::getParameter(vst::int32 index) { return core_.getParameter(index); }

void GateEffect::setProgram(vst::int32 program) {
  // The dispatcher checks the range too, but direct callers do not pass through it. A program out
  // of range leaves both the base's index and core_ as they were.
  if (program < 0 || program >= kNumPrograms) return;
  setCurrentProgramIndex(program);
  core_.setProgram(program);
}

void GateEffect::setProgramName(const char* name) { core_.setProgramName(name); }

void GateEffect::getProgramName(char* text) {
  core_.shownProgramName(getProgram(), text, vst::kVstMaxProgNameLen);
}

bool GateEffect::getProgramNameIndexed(vst::int32 program, char* text) {
  // Answering false makes the dispatcher return 0 and leave the host's buffer untouched.
  if (!core_.edition().namesEveryLane || program < 0 || program >= kNumPrograms) return false;
  core_.shownProgramName(program, text, vst::kVstMaxProgNameLen);
  return true;
}

void GateEffect::getParameterLabel(vst::int32, char* text) { text[0] = '\0'; }

void GateEffect::getParameterDisplay(vst::int32 index, char* text) {
  char display[kDisplayTextSize] = {};
  if (core_.edition().showsValueTexts)
    formatValueTextDisplay(index, getParameter(index), display);
  else
    formatParameterDisplay(getParameter(index), display);
  // Copies the whole fixed-size array, including the zeros after the text, so `text` must have
  // room for kDisplayTextSize bytes whatever the text's length.
  std::memcpy(text, display, sizeof display);
}

void GateEffect::getParameterName(vst::int32 index, char* text) {
  if (core_.edition().namesEveryLane)
    stereoParameterName(index, text);
  else
    vst::copyHostText(text, parameterName(index), vst::kVstMaxParamStrLen);
}

bool GateEffect::getVendorString(char* text) {
  vst::copyHostText(text, core_.edition().vendor, vst::kVstMaxVendorStrLen);
  return true;
}

bool GateEffect::getEffectName(char* text) {
  // An edition may have a null name. It must be caught here, since copyHostText takes the length
  // of its text without a null check.
  if (!core_.edition().name) return false;
  vst::copyHostText(text, core_.edition().name, vst::kVstMaxEffectNameLen);
  return true;
}

bool GateEffect::getProductString(char* text) {
  if (!core_.edition().name) return false;
  vst::copyHostText(text, core_.edition().name, vst::kVstMaxProductStrLen);
  return true;
}

// --- chunks ------------------------------------------------------------------------------

vst::int32 GateEffect::getChunk(void** data, bool program) {
  const std::uint8_t* bytes = nullptr;
  // The host receives the address that core_ supplies, with no copy made here. The const is cast
  // away only because the interface wants a void*. A size of 0 or a null address makes the
  // dispatcher answer 0.
  const std::size_t size = core_.saveState(program ? StateKind::program : StateKind::bank, &bytes);
  *data = const_cast<std::uint8_t*>(bytes);
  return static_cast<vst::int32>(size);
}

vst::int32 GateEffect::setChunk(const void* data, std::size_t size, bool program) {
  const bool taken = core_.loadState(program ? StateKind::program : StateKind::bank,
                                     static_cast<const std::uint8_t*>(data), size);
  // Runs whether or not the chunk was taken; the answer to the host depends on `taken` alone.
  takeCurrentProgram();
  return taken ? 1 : 0;
}

bool GateEffect::loadBank(const std::uint8_t* data, std::size_t size) {
  const bool loaded = core_.loadBank(data, size);
  takeCurrentProgram();
  return loaded;
}

// --- patterns --------------------------------------------------------------------------

std::int32_t GateEffect::getCurrentPattern() const { return core_.getCurrentPattern(); }
void GateEffect::switchOffPatternButtons() { core_.switchOffPatternButtons(); }
void GateEffect::refreshEditView() { core_.refreshEditView(); }
void GateEffect::selectPattern(int parameterIndex) { core_.selectPattern(parameterIndex); }
void GateEffect::fillRow(std::uint8_t row, float value) { core_.fillRow(row, value); }
void GateEffect::invertRow(std::uint8_t row) { core_.invertRow(row); }
void GateEffect::copyPattern() { core_.copyPattern(); }
void GateEffect::pastePattern() { core_.pastePattern(); }

// --- audio -------------------------------------------------------------------------------

void GateEffect::resetFilterState() { core_.resetFilterState(); }

std::int32_t GateEffect::getCurrentStep() const { return core_.getCurrentStep(); }

void GateEffect::process(float** inputs, float** outputs, vst::int32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, false);
}

void GateEffect::processReplacing(float** inputs, float** outputs, vst::int32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, true);
}

void GateEffect::processBlock(float** inputs, float** outputs, vst::int32 sampleFrames,
                              bool replacing) {
  // Missing buffers are null: a block without its first input or output is processed as a
  // block of no samples, so the clock still follows the host and a pending pattern change
  // is still carried out. Only the edition's own inputs are read (the mono plug-in never
  // touches the host's second input pointer); both outputs are written.
  const int channels = core_.edition().channels;
  BlockBuffers buffers;
  for (int c = 0; c < kMaxChannels; ++c) {
    // A mono edition has channels == 1, so inputs[1] is not even loaded and its slot stays null,
    // while both output slots are still filled.
    buffers.inputs[c] = inputs && c < channels ? inputs[c] : nullptr;
    buffers.outputs[c] = outputs ? outputs[c] : nullptr;
  }
  // Must come before processPiece, which is handed the blockTime_ set here.
  updateTimeInfo();
  core_.processPiece(buffers, sampleFrames, blockTime_, replacing);
}

void GateEffect::updateTimeInfo() { blockTime_ = readHostTime(capabilities_, *this, sampleRate()); }

bool GateEffect::fetchTime(HostTime& time) {
  const auto* info = reinterpret_cast<const vst::VstTimeInfo*>(
      callHost(vst::audioMasterGetTime, 0, vst::kVstTempoValid | vst::kVstTransportPlaying));
  // With no time record from the host, `time` is left unchanged and false tells the caller so.
  // Otherwise the fields are copied, because the record belongs to the host. The flags go along,
  // since they say which of the other fields are valid.
  if (!info) return false;
  time.samplePos = info->samplePos;
  time.ppqPos = info->ppqPos;
  time.tempo = info->tempo;
  time.flags = info->flags;
  return true;
}

std::intptr_t GateEffect::tempoAt(std::int32_t samplePosition) {
  // The sample position travels in the value argument; the index is unused and stays 0.
  return callHost(vst::audioMasterTempoAt, 0, samplePosition);
}

// --- default bank ------------------------------------------------------------------------

void GateEffect::detectByteOrder() { core_.detectByteOrder(); }

vst::intptr GateEffect::vendorSpecific(vst::int32 index, vst::intptr value, void*, float opt) {
  constexpr vst::int32 kScaleMessage = fourCharId('P', 'r', 'e', 'S');
  constexpr vst::intptr kScaleFactor = fourCharId('A', 'e', 'C', 's');
  // Both codes must match and an editor must exist; anything else answers 0, the same as an effect
  // that takes no vendor message. The scale itself arrives in `opt`.
  if (index != kScaleMessage || value != kScaleFactor || editor() == nullptr) return 0;
  return editor()->setContentScale(opt);
}

bool GateEffect::requestEditorSize(int width, int height) {
  // The width travels as the index and the height as the value; any answer but 0 counts as
  // agreement.
  return callHost(vst::audioMasterSizeWindow, width, height) != 0;
}

}  // namespace gw
