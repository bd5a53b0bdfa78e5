/*
 * Holds the programs' state and carries every change to the places that must follow it: the
 * listener, the host and the pattern the engine plays. Single values go through setParameter, and
 * program changes, bank records and pattern selections are built on it. Commands that edit a
 * stored pattern end in refreshEditView, which copies it to the live pattern. Chunks and names are
 * handled under stateLock_, while indices and flags are relaxed atomics. A bank is either restored
 * whole from a chunk or replayed record by record.
 */
#include "core/GateCore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/ThreadIdentity.h"

#include "core/BankReader.h"
#include "core/ChunkFormat.h"

namespace gw {
namespace {

constexpr const char* kRegistryMessage =
    "Gatewright Demo registry key could not be opened.\nPlease backup and reinstall Gatewright "
    "Demo.";
constexpr const char* kOpenMessage =
    "Gatewright preset file BLM-Gatewright-default.fxb could not be opened.\nPlease backup and "
    "reinstall Gatewright.";
constexpr const char* kCorruptedMessage = "Preset file BLM-Gatewright-default.fxb is corrupted.";

ChunkKind chunkKindOf(StateKind kind) {
  return kind == StateKind::program ? ChunkKind::program : ChunkKind::bank;
}

// Text cut to a buffer of `size` bytes and always terminated.
void copyText(char* dest, const char* text, std::size_t size) {
  // `size` must be at least 1, as the terminator takes one byte: five characters into a buffer of
  // 4 keep three.
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(dest, text, n);
  dest[n] = '\0';
}

}  // namespace

GateCore::GateCore(CoreHost& host, const Edition& edition)
    : host_(host), edition_(edition), engine_(edition.channels) {}

void GateCore::startFresh() {
  // Before the first copy the clipboard holds a fresh program's pattern, so an early paste
  // gives a defined, playable result.
  patternClipboard_.resetToDefault();
  setProgram(0);
  // The value is ignored for the whole pattern: the stored pattern goes back to its default and is
  // copied to the live one.
  fillRow(kWholePattern, 0.0f);
  // Cleared so that the first piece does not end by carrying out a pending pattern selection.
  patternChanged_.store(false, std::memory_order_relaxed);
  shownStep_.store(1, std::memory_order_relaxed);
}

// --- parameters and programs ---------------------------------------------------------

float GateCore::getParameter(std::int32_t index) {
  return readParameter(currentProgramRef(), index);
}

void GateCore::setProgram(std::int32_t program) {
  if (program < 0 || program >= kNumPrograms) return;
  editorUpToDate_.store(false, std::memory_order_relaxed);
  currentProgram_.store(program, std::memory_order_relaxed);
  const GateProgram& p = programs_[program];
  // Each value is written back unchanged; the point is setParameter's call to the listener, which
  // shows the new program's sound.
  for (int index : kSoundParameters) setParameter(index, readParameter(p, index));
  switchOffPatternButtons();
  // Selects the pattern that is already current, so only the listener sees a difference. It
  // follows the switching off, or its own button would go dark again.
  setParameter(kFirstPatternButton + p.patternIndex(), 1.0f);
}

void GateCore::setProgramName(const char* name) {
  std::lock_guard<std::mutex> lock(stateLock_);
  char* dest = currentProgramRef().name;
  int n = 0;
  while (n < kProgramNameSize - 1 && name[n] != '\0') {
    dest[n] = name[n];
    ++n;
  }
  dest[n] = '\0';
}

void GateCore::shownProgramName(int program, char* text, std::size_t size) const {
  std::lock_guard<std::mutex> lock(stateLock_);
  const GateProgram& p = programs_[program];
  // Five bytes take in the terminating zero, so only exactly "Init" is numbered and "Initial" is
  // shown as stored. Program 0 shows as "Init 1". The index is not checked here, so callers must
  // keep it within 0..29.
  if (std::memcmp(p.name, "Init", 5) == 0) {
    char numbered[40];
    std::snprintf(numbered, sizeof numbered, "%s %d", p.name, program + 1);
    copyText(text, numbered, size);
  } else {
    copyText(text, p.name, size);
  }
}

// --- patterns --------------------------------------------------------------------------

void GateCore::automateParameter(std::int32_t index, float value) {
  setParameter(index, value);
  host_.parameterEdited(index, value);
}

std::int32_t GateCore::getCurrentPattern() const { return currentProgramRef().patternIndex(); }

// Goes straight to the listener, not through setParameter: a button value of 0 changes nothing in
// a program, so only the display has to follow.
void GateCore::switchOffPatternButtons() {
  if (!listener_) return;
  for (int index = kFirstPatternButton; index < kFirstEditViewStep; ++index)
    listener_->parameterChanged(index, 0.0f);
}

void GateCore::refreshEditView() {
  GateProgram& program = currentProgramRef();
  // The engine plays the live pattern, so an edit of the stored pattern is not heard until this
  // copy is made.
  program.livePattern.copyFrom(program.currentStoredPattern());
  editViewChanged_.store(true, std::memory_order_relaxed);
}

void GateCore::selectPattern(int parameterIndex) { selectPatternAndTell(parameterIndex, false); }

void GateCore::selectPatternAndTell(int parameterIndex, bool atPieceEnd) {
  if (parameterIndex < kFirstPatternButton || parameterIndex >= kFirstEditViewStep) return;
  // All buttons go off before the chosen one goes on, which leaves one lit. Parameter 24 lights
  // the third button and makes pattern 2 current.
  switchOffPatternButtons();
  // The pattern becomes current; the host is told.
  setParameter(parameterIndex, 1.0f);
  if (atPieceEnd)
    host_.patternSelectedAtPieceEnd(parameterIndex);
  else
    host_.parameterEdited(parameterIndex, 1.0f);
  refreshEditView();
}

void GateCore::fillRow(std::uint8_t row, float value) {
  StepPattern& pattern = currentProgramRef().currentStoredPattern();
  if (row == kWholePattern) {
    pattern.resetToDefault();
  } else if (row < kPatternRows) {
    // A row's steps lie together in the pattern, so row 1 starts at index kStepsPerRow.
    for (int step = 0; step < kStepsPerRow; ++step) pattern.set(row * kStepsPerRow + step, value);
  } else {
    return;
  }
  refreshEditView();
}

void GateCore::invertRow(std::uint8_t row) {
  // Unlike fillRow, this takes single rows only; any other row number changes nothing.
  if (row >= kPatternRows) return;
  StepPattern& pattern = currentProgramRef().currentStoredPattern();
  for (int step = 0; step < kStepsPerRow; ++step) {
    const int k = row * kStepsPerRow + step;
    // A step of 0.25 is set to 0.75, and a full step to 0.
    pattern.set(k, 1.0f - pattern.get(k));
  }
  refreshEditView();
}

void GateCore::copyPattern() {
  patternClipboard_.copyFrom(currentProgramRef().currentStoredPattern());
}

void GateCore::pastePattern() {
  // The clipboard belongs to the core, not to a program, so a pattern copied in one program can be
  // pasted into another.
  currentProgramRef().currentStoredPattern().copyFrom(patternClipboard_);
  refreshEditView();
}

// --- audio -------------------------------------------------------------------------------

// --- state -------------------------------------------------------------------------------

std::uint8_t* GateCore::chunkBufferOfThisThread() {
  // A thread gets its own earlier buffer back if it has one; otherwise the buffer with the lowest
  // lastUse. Once all eight have takers, a ninth thread takes over the one used longest ago, and
  // the bytes its former taker was given are overwritten.
  const std::uintptr_t thread = platform::currentThreadToken();
  ChunkBuffer* chosen = &chunkBuffers_[0];
  for (ChunkBuffer& buffer : chunkBuffers_) {
    if (buffer.thread == thread) {
      chosen = &buffer;
      break;
    }
    if (buffer.lastUse < chosen->lastUse) chosen = &buffer;  // unused ones have lastUse 0
  }
  // Allocated once per slot at the size of a bank chunk, so the same buffer serves either kind.
  if (!chosen->bytes) chosen->bytes.reset(new std::uint8_t[kBankChunkSize]);
  chosen->thread = thread;
  // Counting up before storing gives the first use 1, which keeps 0 for buffers never taken.
  chosen->lastUse = ++chunkUses_;
  return chosen->bytes.get();
}

std::size_t GateCore::saveState(StateKind kind, const std::uint8_t** data) {
  // Held while the buffer is chosen and filled, so no rename or restore can alter a name halfway
  // through the chunk.
  std::lock_guard<std::mutex> lock(stateLock_);
  std::uint8_t* buffer = chunkBufferOfThisThread();
  *data = buffer;
  return writeChunk(chunkKindOf(kind), edition_.uniqueId, programs_, currentProgram(), buffer);
}

bool GateCore::loadState(StateKind kind, const std::uint8_t* data, std::size_t size) {
  return restoreChunkOf(edition_.uniqueId, kind, data, size);
}

bool GateCore::restoreChunkOf(std::int32_t uniqueId, StateKind kind, const std::uint8_t* bytes,
                              std::size_t size) {
  const ChunkKind chunkKind = chunkKindOf(kind);
  int savedCurrent = 0;
  // The check comes before any write, so a refused chunk leaves every program untouched.
  if (!checkChunk(chunkKind, uniqueId, bytes, size, savedCurrent)) return false;
  {
    // Released before the program change below, which calls the listener: the mutex is not
    // recursive, and a listener asking for shownProgramName would block on it.
    std::lock_guard<std::mutex> lock(stateLock_);
    restoreChunk(chunkKind, bytes, programs_, currentProgram());
  }
  // A program change shows the restored state in the editor.
  setProgram(chunkKind == ChunkKind::bank ? savedCurrent : currentProgram());
  return true;
}

// swapBytes_ starts false, so this has to run before loadBank reads a bank of values.
void GateCore::detectByteOrder() { swapBytes_ = machineNeedsByteSwap(); }

namespace {

// Applies each record the way a host restores a bank: program change, name, then every
// value through setParameter in index order.
class ApplyToCore : public BankVisitor {
 public:
  explicit ApplyToCore(GateCore& core) : core_(core) {}
  void program(const BankProgramRecord& record) override {
    core_.setProgram(record.index);
    core_.setProgramName(record.name);
    // Index order matters: the Pattern value comes before the edit view steps, which are written
    // to the pattern current at that moment. It also raises patternChanged_, so the next piece
    // ends by refreshing the live pattern.
    for (int j = 0; j < record.valueCount; ++j) core_.setParameter(j, record.values[j]);
  }

 private:
  GateCore& core_;
};

}  // namespace

bool GateCore::loadBank(const std::uint8_t* data, std::size_t size) {
  // Any edition's saved bank serves, as a bank of values serves whatever ID it names.
  for (const Edition* edition : kEditions) {
    std::size_t chunkBytes = 0;
    // Once a chunk is found under an edition's ID, its restore decides the result; a refusal does
    // not fall back to reading records.
    if (const std::uint8_t* chunk = bankChunkInFile(edition->uniqueId, data, size, chunkBytes))
      return restoreChunkOf(edition->uniqueId, StateKind::bank, chunk, chunkBytes);
  }
  // Each record makes its own program current, so the last one applied stays current afterwards.
  ApplyToCore apply(*this);
  return readBank(data, size, swapBytes_, kNumPrograms, apply) == BankStatus::loaded;
}

void GateCore::loadDefaultBank(platform::LoadEnvironment& environment) {
  std::string folder;
  const bool folderFound = environment.installationFolder(folder);
  // A missing folder does not end the load: the path is built from an empty folder and still
  // tried, so two messages can appear, one for the folder and one for the file.
  if (!folderFound) folder.clear();
  const std::string path = environment.defaultBankPath(folder);
  if (!folderFound) environment.showLoadError(kRegistryMessage);

  std::vector<std::uint8_t> image;
  switch (platform::readRegularFile(path, kMaxBankFileBytes, image)) {
    case platform::FileRead::notOpened: environment.showLoadError(kOpenMessage); return;
    case platform::FileRead::read: break;
    case platform::FileRead::tooLarge:
    case platform::FileRead::readFailed: environment.showLoadError(kCorruptedMessage); return;
  }
  const bool corrupted = !loadBank(image.data(), image.size());
  if (corrupted) environment.showLoadError(kCorruptedMessage);
}

}  // namespace gw
