#include "core/PieceSplitter.h"

#include <cmath>

#include "core/GateCore.h"
#include "model/Parameters.h"

namespace gw {
namespace {

std::int32_t effectiveOffset(const ParameterChange& change) {
  return change.offset < 0 ? 0 : change.offset;
}

// Insertion sort: stable, in place, linear for the already sorted lists hosts send.
void sortByOffset(ParameterChange* changes, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    const ParameterChange change = changes[i];
    std::size_t j = i;
    while (j > 0 && effectiveOffset(changes[j - 1]) > effectiveOffset(change)) {
      changes[j] = changes[j - 1];
      --j;
    }
    changes[j] = change;
  }
}

void apply(const ParameterChange& change, PieceSink& sink) {
  if (!isPieceChangeIndex(change.index) || std::isnan(change.value)) return;
  const double value = change.value < 0.0 ? 0.0 : (change.value > 1.0 ? 1.0 : change.value);
  sink.applyChange(change.index, static_cast<float>(value));
}

class CoreSink : public PieceSink {
 public:
  CoreSink(GateCore& core, const BlockBuffers& buffers, bool replacing)
      : core_(core), buffers_(buffers), replacing_(replacing) {}

  void applyChange(std::int32_t index, float value) override { core_.setParameter(index, value); }

  void processPiece(std::int32_t first, std::int32_t frames, const TimeRecord& time) override {
    BlockBuffers piece;
    for (int c = 0; c < kMaxChannels; ++c) {
      piece.inputs[c] = buffers_.inputs[c] ? buffers_.inputs[c] + first : nullptr;
      piece.outputs[c] = buffers_.outputs[c] ? buffers_.outputs[c] + first : nullptr;
    }
    core_.processPiece(piece, frames, time, replacing_);
  }

 private:
  GateCore& core_;
  const BlockBuffers& buffers_;
  bool replacing_;
};

}  // namespace

TimeRecord timeAtOffset(const TimeRecord& blockTime, std::int32_t offset) {
  TimeRecord time = blockTime;
  if (offset == 0 || !(blockTime.playStateKnown && blockTime.playing)) return time;
  time.positionSamples += offset;
  if (time.beatsKnown) {
    const bool usable = time.tempoKnown && std::isfinite(time.tempoBpm) && time.tempoBpm > 0.0 &&
                        std::isfinite(time.sampleRate) && time.sampleRate > 0.0;
    if (usable)
      time.positionBeats += offset * time.tempoBpm / (60.0 * time.sampleRate);
    else
      time.beatsKnown = false;
  }
  return time;
}

bool isPieceChangeIndex(std::int32_t index) {
  return (index >= 0 && index < kNamedParameterCount) ||
         (index >= kFirstEditViewStep && index < kNumParameters);
}

void splitBlock(std::int32_t frames, const TimeRecord& blockTime, ParameterChange* changes,
                std::size_t count, PieceSink& sink) {
  if (frames < 0) frames = 0;
  sortByOffset(changes, count);
  std::size_t next = 0;
  std::int32_t start = 0;
  do {
    while (next < count && effectiveOffset(changes[next]) <= start &&
           effectiveOffset(changes[next]) < frames)
      apply(changes[next++], sink);
    std::int32_t end = frames;
    if (next < count && effectiveOffset(changes[next]) < frames)
      end = effectiveOffset(changes[next]);
    sink.processPiece(start, end - start, timeAtOffset(blockTime, start));
    start = end;
  } while (start < frames);
  while (next < count) apply(changes[next++], sink);
}

void processBlockInPieces(GateCore& core, const BlockBuffers& buffers, std::int32_t frames,
                          const TimeRecord& blockTime, ParameterChange* changes, std::size_t count,
                          bool replacing) {
  CoreSink sink(core, buffers, replacing);
  splitBlock(frames, blockTime, changes, count, sink);
}

}  // namespace gw
