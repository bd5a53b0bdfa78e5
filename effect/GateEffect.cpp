/*
 * Turns host calls into reads and writes of an array of gate programs and hands the current
 * program to the engine block by block. A parameter write lands in that program through
 * writeParameter, and low indices are also passed to the editor. The pattern editing commands
 * change the stored pattern first; refreshEditView then copies it into the live pattern, which is
 * what the engine plays. Threads share relaxed atomic flags, while stateLock_ covers names and
 * chunk buffers. In the constructor the byte order has to be known before the default bank is
 * read.
 */
#include "effect/GateEffect.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/ThreadIdentity.h"
#include "vst/HostText.h"

#include "effect/BankReader.h"
#include "effect/ChunkFormat.h"
#include "effect/ParameterDisplay.h"
#include "effect/StereoNames.h"

namespace gw {
namespace {

constexpr const char* kRegistryMessage =
    "Gatewright Demo registry key could not be opened.\nPlease backup and reinstall Gatewright "
    "Demo.";
constexpr const char* kOpenMessage =
    "Gatewright preset file BLM-Gatewright-default.fxb could not be opened.\nPlease backup and "
    "reinstall Gatewright.";
// Also shown for a file that is too large or fails while being read, not only for one whose
// contents are rejected.
constexpr const char* kCorruptedMessage = "Preset file BLM-Gatewright-default.fxb is corrupted.";

}  // namespace

GateEffect::GateEffect(vst::audioMasterCallback host, platform::LoadEnvironment& loadEnvironment,
                       EditorFactory editorFactory, const Edition& edition)
    : EffectBase(host, kNumPrograms, kNumParameters),
      edition_(edition),
      loadEnvironment_(loadEnvironment),
      engine_(edition.channels) {
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(edition.uniqueId);
  setFlag(vst::effFlagsCanMono, true);
  setFlag(vst::effFlagsCanReplacing, true);
  setFlag(vst::effFlagsHasVu, false);
  // The host saves every program in its song (effGetChunk), not only the current one.
  setFlag(vst::effFlagsProgramChunks, true);
  callHost(vst::audioMasterNeedIdle);
  // All members are already constructed here, so the factory can be given a reference to this
  // effect. Coming before the first setProgram, it lets the editor receive that program's values.
  setEditor(editorFactory ? editorFactory(*this) : nullptr);

  // Before the first copy the clipboard holds a fresh program's pattern, so an early paste
  // gives a defined, playable result.
  patternClipboard_.resetToDefault();
  // fillRow edits whichever program is current, so one is selected first.
  setProgram(0);
  fillRow(kWholePattern, 0.0f);
  patternChanged_.store(false, std::memory_order_relaxed);
  shownStep_.store(1, std::memory_order_relaxed);
  probeHostCapabilities();
  resetFilterState();
  detectByteOrder();
  loadDefaultBank();
  // Loading a bank leaves its last applied program, or the one saved as current, selected; the
  // effect starts on the first.
  setProgram(0);
}

// Drops the editor while the members it may reach through its effect reference still exist; the
// base class is destroyed only after them.
GateEffect::~GateEffect() { setEditor(nullptr); }

void GateEffect::probeHostCapabilities() {
  callHost(vst::audioMasterGetTime, 0, vst::kVstPpqPosValid | vst::kVstTempoValid);
  HostCapabilities caps;
  char canDo[] = "sendVstTimeInfo";
  caps.sendsTimeInfo = callHost(vst::audioMasterCanDo, 0, 0, canDo) != 0;
  caps.answersTempoAt = callHost(vst::audioMasterTempoAt, 0, 0) != 0;
  char product[100] = {};
  callHost(vst::audioMasterGetProductString, 0, 0, product);
  // Five bytes take in the terminator, so only the exact name matches and a longer name beginning
  // with it does not. The zeroed buffer makes a host that writes nothing compare as different.
  caps.isBuzz = std::memcmp(product, "Buzz", 5) == 0;
  engine_.setHostCapabilities(caps);
}

// --- parameters and programs ---------------------------------------------------------

void GateEffect::setParameter(vst::int32 index, float value) {
  // True comes back only for the Pattern parameter. The flag defers copying the new pattern into
  // the live one until processBlock has finished a block.
  if (writeParameter(currentProgram(), index, value))
    patternChanged_.store(true, std::memory_order_relaxed);
  if (index >= 0 && index < kEditorParameterCount) {
    if (vst::EditorBase* ed = editor()) ed->setParameter(index, value);
  }
}

float GateEffect::getParameter(vst::int32 index) { return readParameter(currentProgram(), index); }

void GateEffect::setProgram(vst::int32 program) {
  if (program < 0 || program >= kNumPrograms) return;
  editorUpToDate_.store(false, std::memory_order_relaxed);
  // The index moves first because setParameter writes to the current program; otherwise these
  // values would land in the program being left.
  setCurrentProgramIndex(program);
  const GateProgram& p = programs_[program];
  // Each value is written back to where it was read from, so the program stays the same; the pass
  // exists to show its values in the editor.
  for (int index : kSoundParameters) setParameter(index, readParameter(p, index));
  switchOffPatternButtons();
  // Buttons are cleared first so that just one ends up lit. Writing 1 to the button of the pattern
  // already selected stores the same index again.
  setParameter(kFirstPatternButton + p.patternIndex(), 1.0f);
}

void GateEffect::setProgramName(const char* name) {
  std::lock_guard<std::mutex> lock(stateLock_);
  char* dest = currentProgram().name;
  int n = 0;
  // Longer names are cut to kProgramNameSize - 1 characters, which leaves room for the terminator.
  while (n < kProgramNameSize - 1 && name[n] != '\0') {
    dest[n] = name[n];
    ++n;
  }
  dest[n] = '\0';
}

void GateEffect::getProgramName(char* text) { shownProgramName(getProgram(), text); }

void GateEffect::shownProgramName(int program, char* text) const {
  std::lock_guard<std::mutex> lock(stateLock_);
  const GateProgram& p = programs_[program];
  // Comparing the terminator too means only a name that is exactly "Init" gets a number: program 0
  // shows as "Init 1", while "Initial" is shown as stored. The program index is not checked here,
  // so callers must pass a valid one.
  if (std::memcmp(p.name, "Init", 5) == 0) {
    char numbered[40];
    std::snprintf(numbered, sizeof numbered, "%s %d", p.name, program + 1);
    vst::copyHostText(text, numbered, vst::kVstMaxProgNameLen);
  } else {
    vst::copyHostText(text, p.name, vst::kVstMaxProgNameLen);
  }
}

bool GateEffect::getProgramNameIndexed(vst::int32 program, char* text) {
  if (!edition_.namesEveryLane || program < 0 || program >= kNumPrograms) return false;
  shownProgramName(program, text);
  return true;
}

void GateEffect::getParameterLabel(vst::int32, char* text) { text[0] = '\0'; }

void GateEffect::getParameterDisplay(vst::int32 index, char* text) {
  char display[kDisplayTextSize];
  formatParameterDisplay(getParameter(index), display);
  // The whole array is copied, whatever the text's length, so the caller's buffer must hold
  // kDisplayTextSize bytes.
  std::memcpy(text, display, sizeof display);
}

void GateEffect::getParameterName(vst::int32 index, char* text) {
  if (edition_.namesEveryLane)
    stereoParameterName(index, text);
  else
    vst::copyHostText(text, parameterName(index), vst::kVstMaxParamStrLen);
}

bool GateEffect::getVendorString(char* text) {
  vst::copyHostText(text, "brightloom", vst::kVstMaxVendorStrLen);
  return true;
}

bool GateEffect::getEffectName(char* text) {
  if (!edition_.name) return false;
  vst::copyHostText(text, edition_.name, vst::kVstMaxEffectNameLen);
  return true;
}

bool GateEffect::getProductString(char* text) {
  if (!edition_.name) return false;
  vst::copyHostText(text, edition_.name, vst::kVstMaxProductStrLen);
  return true;
}

// --- chunks ------------------------------------------------------------------------------

std::uint8_t* GateEffect::chunkBufferOfThisThread() {
  const std::uintptr_t thread = platform::currentThreadToken();
  // A buffer this thread already owns wins and ends the search. Otherwise the smallest lastUse is
  // taken, which picks an unused buffer before any used one.
  ChunkBuffer* chosen = &chunkBuffers_[0];
  for (ChunkBuffer& buffer : chunkBuffers_) {
    if (buffer.thread == thread) {
      chosen = &buffer;
      break;
    }
    if (buffer.lastUse < chosen->lastUse) chosen = &buffer;  // unused ones have lastUse 0
  }
  if (!chosen->bytes) chosen->bytes.reset(new std::uint8_t[kBankChunkSize]);
  chosen->thread = thread;
  // Counting up before storing gives the first use the value 1, so 0 keeps meaning unused.
  chosen->lastUse = ++chunkUses_;
  return chosen->bytes.get();
}

vst::int32 GateEffect::getChunk(void** data, bool program) {
  const ChunkKind kind = program ? ChunkKind::program : ChunkKind::bank;
  // Held while the buffer is chosen and filled, so a rename or restore cannot change a name
  // halfway through the copy. The host gets a pointer into the effect's own buffer, which this
  // thread's next request overwrites, whether for a program or a bank.
  std::lock_guard<std::mutex> lock(stateLock_);
  std::uint8_t* buffer = chunkBufferOfThisThread();
  *data = buffer;
  return static_cast<vst::int32>(
      writeChunk(kind, aeffect()->uniqueID, programs_, getProgram(), buffer));
}

vst::int32 GateEffect::setChunk(const void* data, std::size_t size, bool program) {
  return restoreChunkOf(aeffect()->uniqueID, program, static_cast<const std::uint8_t*>(data), size);
}

vst::int32 GateEffect::restoreChunkOf(vst::int32 uniqueId, bool program, const std::uint8_t* bytes,
                                      std::size_t size) {
  const ChunkKind kind = program ? ChunkKind::program : ChunkKind::bank;
  int savedCurrent = 0;
  // Everything is checked before anything is written, so a rejected chunk leaves the programs as
  // they were. restoreChunk is not given the size and depends on this check.
  if (!checkChunk(kind, uniqueId, bytes, size, savedCurrent)) return 0;
  {
    // The lock is released before setProgram notifies the editor; the mutex is not recursive, so
    // an editor asking for a program name in that call would otherwise deadlock.
    std::lock_guard<std::mutex> lock(stateLock_);
    restoreChunk(kind, bytes, programs_, getProgram());
  }
  // A program change shows the restored state in the editor.
  setProgram(kind == ChunkKind::bank ? savedCurrent : getProgram());
  return 1;
}

// --- patterns --------------------------------------------------------------------------

std::int32_t GateEffect::getCurrentPattern() const { return currentProgram().patternIndex(); }

// Speaks to the editor directly and leaves the program alone: the selected pattern stays selected
// while its button goes dark.
void GateEffect::switchOffPatternButtons() {
  vst::EditorBase* ed = editor();
  if (!ed) return;
  for (int index = kFirstPatternButton; index < kFirstEditViewStep; ++index)
    ed->setParameter(index, 0.0f);
}

// Must follow each change to the stored pattern or to the choice of pattern, or the engine goes on
// playing the earlier steps.
void GateEffect::refreshEditView() {
  GateProgram& program = currentProgram();
  program.livePattern.copyFrom(program.currentStoredPattern());
  editViewChanged_.store(true, std::memory_order_relaxed);
}

// The refresh comes last because it copies from the pattern that the automated button has just
// made current. A button write does not raise patternChanged_, so a call from processBlock does
// not trigger another.
void GateEffect::selectPattern(int parameterIndex) {
  if (parameterIndex < kFirstPatternButton || parameterIndex >= kFirstEditViewStep) return;
  switchOffPatternButtons();
  automateParameter(parameterIndex, 1.0f);  // the pattern becomes current; the host is told
  refreshEditView();
}

void GateEffect::fillRow(std::uint8_t row, float value) {
  StepPattern& pattern = currentProgram().currentStoredPattern();
  // The whole-pattern code restores the default steps and ignores the value. An unknown row
  // returns without a refresh, so the live pattern is untouched.
  if (row == kWholePattern) {
    pattern.resetToDefault();
  } else if (row < kPatternRows) {
    for (int step = 0; step < kStepsPerRow; ++step) pattern.set(row * kStepsPerRow + step, value);
  } else {
    return;
  }
  refreshEditView();
}

void GateEffect::invertRow(std::uint8_t row) {
  if (row >= kPatternRows) return;
  StepPattern& pattern = currentProgram().currentStoredPattern();
  for (int step = 0; step < kStepsPerRow; ++step) {
    const int k = row * kStepsPerRow + step;
    // Mirrors each step around one half: 0.25 becomes 0.75, and 0 becomes 1.
    pattern.set(k, 1.0f - pattern.get(k));
  }
  refreshEditView();
}

void GateEffect::copyPattern() {
  patternClipboard_.copyFrom(currentProgram().currentStoredPattern());
}

// The clipboard belongs to the effect, not to a program, so a pattern copied in one program can be
// pasted into another.
void GateEffect::pastePattern() {
  currentProgram().currentStoredPattern().copyFrom(patternClipboard_);
  refreshEditView();
}

// --- audio -------------------------------------------------------------------------------

void GateEffect::resetFilterState() { engine_.resetFilterState(); }

std::int32_t GateEffect::getCurrentStep() const { return engine_.currentStep(); }

void GateEffect::process(float** inputs, float** outputs, vst::int32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, false);
}

void GateEffect::processReplacing(float** inputs, float** outputs, vst::int32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, true);
}

void GateEffect::processBlock(float** inputs, float** outputs, vst::int32 sampleFrames,
                              bool replacing) {
  // Chosen once, so the sound and the live pattern of a block come from the same program even if
  // the host changes programs meanwhile.
  GateProgram& program = currentProgram();
  // Missing buffers are null: a block without its first input or output is processed as a
  // block of no samples, so the clock still follows the host and a pending pattern change
  // is still carried out. Only the edition's own inputs are read (the mono plug-in never
  // touches the host's second input pointer); both outputs are written.
  BlockBuffers buffers;
  for (int c = 0; c < kMaxChannels; ++c) {
    buffers.inputs[c] = inputs && c < edition_.channels ? inputs[c] : nullptr;
    buffers.outputs[c] = outputs ? outputs[c] : nullptr;
  }
  engine_.processBlock(program.sound, program.livePattern, *this, sampleRate(), buffers,
                       sampleFrames, replacing);
  // The exchange takes the request and clears it in one step, so several Pattern changes during a
  // block cause one selection. Running after the engine, it is heard from the next block. A
  // Pattern value of 0.5 gives index 4 and so button 26.
  if (patternChanged_.exchange(false, std::memory_order_relaxed))
    selectPattern(kFirstPatternButton + program.patternIndex());
}

bool GateEffect::fetchTime(HostTime& time) {
  const auto* info = reinterpret_cast<const vst::VstTimeInfo*>(
      callHost(vst::audioMasterGetTime, 0, vst::kVstTempoValid | vst::kVstTransportPlaying));
  // Without an answer from the host, the caller's time is left unchanged.
  if (!info) return false;
  time.samplePos = info->samplePos;
  time.tempo = info->tempo;
  time.flags = info->flags;
  return true;
}

std::intptr_t GateEffect::tempoAt(std::int32_t samplePosition) {
  return callHost(vst::audioMasterTempoAt, 0, samplePosition);
}

// --- default bank ------------------------------------------------------------------------

void GateEffect::detectByteOrder() { swapBytes_ = machineNeedsByteSwap(); }

namespace {

// Applies each record the way a host restores a bank: program change, name, then every
// value through setParameter in index order.
class ApplyToEffect : public BankVisitor {
 public:
  explicit ApplyToEffect(GateEffect& effect) : effect_(effect) {}
  void program(const BankProgramRecord& record) override {
    // Selecting the program comes first, since the name and the values go to the current one.
    effect_.setProgram(record.index);
    effect_.setProgramName(record.name);
    // Index order matters: Pattern comes before the edit view steps, which are written into the
    // pattern it selects, and the direct steps come last and overwrite what they share.
    for (int j = 0; j < record.valueCount; ++j) effect_.setParameter(j, record.values[j]);
  }

 private:
  GateEffect& effect_;
};

}  // namespace

bool GateEffect::loadBank(const std::uint8_t* data, std::size_t size) {
  // Either edition's saved bank serves, as a bank of values serves whatever ID it names.
  for (const Edition* edition : {&kMonoEdition, &kStereoEdition}) {
    std::size_t chunkBytes = 0;
    // The chunk is checked against the ID of the edition that matched, not this effect's own, so a
    // mono bank loads in the stereo plug-in and the reverse. Once a chunk is found its result is
    // final; the record reader is not tried after a failure.
    if (const std::uint8_t* chunk = bankChunkInFile(edition->uniqueId, data, size, chunkBytes))
      return restoreChunkOf(edition->uniqueId, false, chunk, chunkBytes) == 1;
  }
  ApplyToEffect apply(*this);
  return readBank(data, size, swapBytes_, kNumPrograms, apply) == BankStatus::loaded;
}

void GateEffect::loadDefaultBank() {
  std::string folder;
  const bool folderFound = loadEnvironment_.installationFolder(folder);
  // A failed lookup may have left text behind. Loading still goes on with an empty folder, so the
  // user can see the registry message and then a second one about the file.
  if (!folderFound) folder.clear();
  const std::string path = loadEnvironment_.defaultBankPath(folder);
  if (!folderFound) loadEnvironment_.showLoadError(kRegistryMessage);

  std::vector<std::uint8_t> image;
  switch (platform::readRegularFile(path, kMaxBankFileBytes, image)) {
    case platform::FileRead::notOpened: loadEnvironment_.showLoadError(kOpenMessage); return;
    case platform::FileRead::read: break;
    case platform::FileRead::tooLarge:
    case platform::FileRead::readFailed: loadEnvironment_.showLoadError(kCorruptedMessage); return;
  }
  const bool corrupted = !loadBank(image.data(), image.size());
  if (corrupted) loadEnvironment_.showLoadError(kCorruptedMessage);
}

}  // namespace gw
