// The plug-in's effect object: 30 programs reached through 559 parameters, the pattern
// editing operations, the default bank, and the audio engine that plays the current
// program.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "effect/Edition.h"
#include "effect/GateProgram.h"
#include "effect/ParameterMap.h"
#include "engine/GateEngine.h"
#include "model/EditedEffect.h"
#include "platform/LoadEnvironment.h"
#include "vst/EffectBase.h"

namespace gw {

class GateEffect;

// The largest default bank read: far beyond any bank of this format (the factory bank is
// 69 KB), so banks of more programs or longer records still load; a larger file is taken as
// corrupted without being read.
constexpr std::uint64_t kMaxBankFileBytes = std::uint64_t{64} << 20;

// Creates the editor of an effect, or null when there is none.
using EditorFactory = std::unique_ptr<vst::EditorBase> (*)(GateEffect& effect);

// The effect is also the editor's view of it (EditedEffect): its own operations below serve
// as that view's pattern commands.
class GateEffect : public vst::EffectBase, public EditedEffect, private HostTimeSource {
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

  // Own operations, in this order (those the editor uses also override EditedEffect's).
  virtual void resetFilterState();
  std::int32_t getCurrentStep() const override;
  virtual void switchOffPatternButtons();
  void selectPattern(int parameterIndex) override;  // 22..31
  std::int32_t getCurrentPattern() const override;
  void refreshEditView() override;
  virtual void processBlock(float** inputs, float** outputs, vst::int32 sampleFrames,
                            bool replacing);
  void fillRow(std::uint8_t row, float value) override;  // row 0..2, or kWholePattern
  void copyPattern() override;
  void pastePattern() override;
  void invertRow(std::uint8_t row) override;
  virtual void detectByteOrder();

  // EditedEffect: the host notes of the effect base, for the editor.
  void automateParameter(vst::int32 index, float value) override {
    EffectBase::automateParameter(index, value);
  }
  void beginEdit(vst::int32 index) override { EffectBase::beginEdit(index); }
  void endEdit(vst::int32 index) override { EffectBase::endEdit(index); }
  void hostIdle() override { EffectBase::hostIdle(); }

  // Applies a bank file's image program by program, as the default bank is applied;
  // false when the image is corrupted (the records before the damage stay applied). An
  // 'FBCh' image whose chunk is this effect's bank chunk is restored whole instead.
  bool loadBank(const std::uint8_t* data, std::size_t size);

  // State shared with the editor and tests.
  const GateProgram& program(int index) const { return programs_[index]; }
  const StepPattern& patternClipboard() const { return patternClipboard_; }
  bool patternChanged() const { return patternChanged_.load(std::memory_order_relaxed); }
  bool editorUpToDate() const override { return editorUpToDate_.load(std::memory_order_relaxed); }
  void setEditorUpToDate(bool upToDate) override {
    editorUpToDate_.store(upToDate, std::memory_order_relaxed);
  }
  bool takeEditViewChange() override {
    return editViewChanged_.exchange(false, std::memory_order_relaxed);
  }
  std::int32_t shownStep() const override { return shownStep_.load(std::memory_order_relaxed); }
  void setShownStep(std::int32_t step) override {
    shownStep_.store(step, std::memory_order_relaxed);
  }
  const HostCapabilities& hostCapabilities() const { return engine_.hostCapabilities(); }

 private:
  GateProgram& currentProgram() { return programs_[getProgram()]; }
  // The name hosts are shown for program 0..29: "Init" with its number, others as stored.
  void shownProgramName(int program, char* text) const;
  // effSetChunk for a chunk that names `uniqueId`.
  vst::int32 restoreChunkOf(vst::int32 uniqueId, bool program, const std::uint8_t* data,
                            std::size_t size);
  const GateProgram& currentProgram() const { return programs_[getProgram()]; }
  void probeHostCapabilities();
  void loadDefaultBank();

  // HostTimeSource: the engine's view of the host clock.
  bool fetchTime(HostTime& time) override;
  std::intptr_t tempoAt(std::int32_t samplePosition) override;

  const Edition edition_;
  platform::LoadEnvironment& loadEnvironment_;
  bool swapBytes_ = false;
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
  // What effGetChunk hands each thread: its bytes stay as they were until the same thread
  // asks again or the effect closes. Hosts take chunks on one or two threads; past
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
