// The format-neutral plug-in: 30 programs reached through 559 parameters, the pattern
// commands, the bank loader, the chunk bytes a host saves, and the audio engine that plays
// the current program. It names no plug-in format: each format's adapter (vst2/ and the
// later ones) hands the host's calls over to it, and it tells the host what it changes
// through CoreHost. It is also the editor's view of the effect (EditedEffect).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/CoreHost.h"
#include "core/Edition.h"
#include "core/GateProgram.h"
#include "core/ParameterMap.h"
#include "engine/GateEngine.h"
#include "engine/TimeRecord.h"
#include "model/EditedEffect.h"
#include "platform/LoadEnvironment.h"

namespace gw {

// The largest default bank read: far beyond any bank of this format (the factory bank is
// 69 KB), so banks of more programs or longer records still load; a larger file is taken as
// corrupted without being read.
constexpr std::uint64_t kMaxBankFileBytes = std::uint64_t{64} << 20;

// Which chunk a host asks for or hands back: every program, or the current one.
enum class StateKind { bank, program };

class GateCore : public EditedEffect {
 public:
  // Programs at their defaults, nothing told to anyone yet: construction steps that reach the
  // host or the editor are startFresh and loadDefaultBank, which the adapter calls in its
  // order.
  GateCore(CoreHost& host, const Edition& edition);
  GateCore(const GateCore&) = delete;
  GateCore& operator=(const GateCore&) = delete;

  const Edition& edition() const { return edition_; }

  // The listener (the editor) that learns of every change of indices 0..79, or null.
  void setParameterListener(ParameterListener* listener) { listener_ = listener; }

  // The first steps of a new instance: program 0 selected, its current pattern reset, the
  // edit view refreshed, no pending Pattern change, step 1 marked shown.
  void startFresh();

  // --- parameters and programs (any thread) ---
  // Writes the current program; indices outside 0..558 are ignored. Every index below 80
  // goes on to the listener.
  // Inline: the bank loader and the adapters' parameter writes call it for every value.
  void setParameter(std::int32_t index, float value) {
    if (writeParameter(currentProgramRef(), index, value))
      patternChanged_.store(true, std::memory_order_relaxed);
    if (index >= 0 && index < kEditorParameterCount && listener_)
      listener_->parameterChanged(index, value);
  }
  float getParameter(std::int32_t index) override;
  std::int32_t currentProgram() const { return currentProgram_.load(std::memory_order_relaxed); }
  // A program change: 0..29 (others are ignored). The listener gets the program's sound
  // parameters and its pattern button; the editor's next idle repaints everything.
  void setProgram(std::int32_t program);
  // Renames the current program: at most 23 characters are kept.
  void setProgramName(const char* name);
  // The name hosts are shown for program 0..29, at most `size` - 1 characters: "Init" with
  // its number, others as stored.
  void shownProgramName(int program, char* text, std::size_t size) const;

  // --- pattern commands (EditedEffect; the editor's thread) ---
  // The host is told of each change it makes (CoreHost::parameterEdited).
  void automateParameter(std::int32_t index, float value) override;
  void beginEdit(std::int32_t index) override { host_.editBegins(index); }
  void endEdit(std::int32_t index) override { host_.editEnds(index); }
  void hostIdle() override { host_.idleWhileTracking(); }
  void switchOffPatternButtons();
  void selectPattern(int parameterIndex) override;  // 22..31
  std::int32_t getCurrentPattern() const override;
  void refreshEditView() override;
  void fillRow(std::uint8_t row, float value) override;  // row 0..2, or kWholePattern
  void copyPattern() override;
  void pastePattern() override;
  void invertRow(std::uint8_t row) override;
  bool takeEditViewChange() override {
    return editViewChanged_.exchange(false, std::memory_order_relaxed);
  }
  std::int32_t getCurrentStep() const override { return engine_.currentStep(); }
  std::int32_t shownStep() const override { return shownStep_.load(std::memory_order_relaxed); }
  void setShownStep(std::int32_t step) override {
    shownStep_.store(step, std::memory_order_relaxed);
  }
  bool editorUpToDate() const override { return editorUpToDate_.load(std::memory_order_relaxed); }
  void setEditorUpToDate(bool upToDate) override {
    editorUpToDate_.store(upToDate, std::memory_order_relaxed);
  }

  // --- audio (the audio thread) ---
  void resetFilterState() { engine_.resetFilterState(); }
  // One piece: the current program plays with the host's time at the piece's first sample;
  // `buffers` as GateEngine::processBlock takes them (the edition's channels are read).
  // A pending Pattern write is carried out at the piece's end (selectPattern), and the host is
  // told through CoreHost::patternSelectedAtPieceEnd. Allocates, locks and waits for nothing.
  // Inline: the VST 2 adapter's block is one piece, and a call more per block showed in the
  // 32-sample rows of the plug-in benchmark.
  void processPiece(const BlockBuffers& buffers, std::int32_t frames, const TimeRecord& time,
                    bool replacing) {
    GateProgram& program = currentProgramRef();
    // Only the edition's own inputs are read (the mono plug-in never touches a second input).
    // A select for every channel, not a loop from the edition's count: that loop became a
    // call of memset for every piece.
    BlockBuffers own = buffers;
    for (int c = 0; c < kMaxChannels; ++c)
      own.inputs[c] = c < edition_.channels ? buffers.inputs[c] : nullptr;
    engine_.processBlock(program.sound, program.livePattern, time, own, frames, replacing);
    // Read first: the exchange, a locked instruction, only when a Pattern write is pending.
    if (patternChanged_.load(std::memory_order_relaxed) &&
        patternChanged_.exchange(false, std::memory_order_relaxed))
      selectPatternAndTell(kFirstPatternButton + program.patternIndex(), true);
  }

  // --- state ---
  // The chunk of `kind`, in a buffer of the calling thread, held by the core until the same
  // thread asks again or the core ends; answers its size. Never on the audio thread.
  std::size_t saveState(StateKind kind, const std::uint8_t** data);
  // Restores a chunk of `kind` saved by this edition (or, for the bank loader, `uniqueId`);
  // false when it is refused whole (nothing changes then). A bank makes its saved current
  // program current; either kind ends with a program change.
  bool loadState(StateKind kind, const std::uint8_t* data, std::size_t size);
  // Applies a bank file's image program by program, as the default bank is applied; false
  // when the image is corrupted (the records before the damage stay applied). An 'FBCh'
  // image whose chunk is a bank chunk of any edition is restored whole instead.
  bool loadBank(const std::uint8_t* data, std::size_t size);
  // Sets whether bank words need byte-swapping on this machine.
  void detectByteOrder();
  // Reads the default bank from where `environment` says it is, and shows its load errors
  // there (the three messages of a missing folder, a missing file, a damaged file).
  void loadDefaultBank(platform::LoadEnvironment& environment);
  // Applies the factory bank built into the plug-in (no file needed), after detectByteOrder;
  // false only if it were damaged.
  bool loadFactoryBank();
  // A factory preset: program `program` (0..29) becomes current with the built-in factory
  // bank's name and values for it, applied as the bank loader applies a record; the other
  // programs stay as they are. False, with no change, outside 0..29.
  bool loadFactoryProgram(int program);

  // --- views for the adapters and tests ---
  const GateProgram& program(int index) const { return programs_[index]; }
  const StepPattern& patternClipboard() const { return patternClipboard_; }
  bool patternChanged() const { return patternChanged_.load(std::memory_order_relaxed); }
  const GateEngine& engine() const { return engine_; }

 private:
  GateProgram& currentProgramRef() { return programs_[currentProgram()]; }
  const GateProgram& currentProgramRef() const { return programs_[currentProgram()]; }
  void selectPatternAndTell(int parameterIndex, bool atPieceEnd);
  bool restoreChunkOf(std::int32_t uniqueId, StateKind kind, const std::uint8_t* data,
                      std::size_t size);

  CoreHost& host_;
  const Edition edition_;
  ParameterListener* listener_ = nullptr;
  bool swapBytes_ = false;
  std::atomic<std::int32_t> currentProgram_{0};
  std::atomic<std::int32_t> shownStep_{1};
  std::atomic<bool> patternChanged_{false};
  std::atomic<bool> editorUpToDate_{false};
  // Raised by refreshEditView, taken by the editor (takeEditViewChange).
  std::atomic<bool> editViewChanged_{false};
  std::array<GateProgram, kNumPrograms> programs_;
  StepPattern patternClipboard_;
  // The chunk buffer of the calling thread, made on its first call (never on the audio
  // thread). Called with stateLock_ held.
  std::uint8_t* chunkBufferOfThisThread();

  // Held by the host threads' paths that read or write the programs' names or hand out chunk
  // buffers (chunks, restores, renames, name queries); the audio thread never takes it.
  mutable std::mutex stateLock_;
  // What saveState hands each thread: its bytes stay as they were until the same thread
  // asks again or the core ends. Hosts take chunks on one or two threads; past
  // kChunkTakers threads, the buffer whose chunk was taken longest ago is reused.
  static constexpr int kChunkTakers = 8;
  struct ChunkBuffer {
    std::uintptr_t thread = 0;  // platform::currentThreadToken of its taker; 0: unused
    std::uint64_t lastUse = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
  };
  std::array<ChunkBuffer, kChunkTakers> chunkBuffers_;
  std::uint64_t chunkUses_ = 0;
  GateEngine engine_;
};

}  // namespace gw
