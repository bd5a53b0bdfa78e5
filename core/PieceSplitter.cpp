/*
 * Plays a host block as a series of pieces, handing parameter changes and audio to a sink.
 * CoreSink passes both on to the core, and splitBlock does the same splitting for any other sink.
 */
#include "core/PieceSplitter.h"

#include "core/GateCore.h"

namespace gw {
namespace {

class CoreSink final : public PieceSink {
 public:
  CoreSink(GateCore& core, const BlockBuffers& buffers, bool replacing)
      : core_(core), buffers_(buffers), replacing_(replacing) {}

  // Skips CoreHost: the host is not told of these changes.
  void applyChange(std::int32_t index, float value) override { core_.setParameter(index, value); }

  void processPiece(std::int32_t first, std::int32_t frames, const TimeRecord& time) override {
    BlockBuffers piece;
    for (int c = 0; c < kMaxChannels; ++c) {
      // Moves each channel to the piece's first sample: a piece at 64 starts at sample 64. Null
      // stays null, so an absent channel is still recognisable.
      piece.inputs[c] = buffers_.inputs[c] ? buffers_.inputs[c] + first : nullptr;
      piece.outputs[c] = buffers_.outputs[c] ? buffers_.outputs[c] + first : nullptr;
    }
    core_.processPiece(piece, frames, time, replacing_);
  }

 private:
  GateCore& core_;
  // Kept by reference, so the block's buffers must outlive the sink.
  const BlockBuffers& buffers_;
  bool replacing_;
};

}  // namespace

void splitBlock(std::int32_t frames, const TimeRecord& blockTime, ParameterChange* changes,
                std::size_t count, PieceSink& sink) {
  splitBlockInto(frames, blockTime, changes, count, sink);
}

void processBlockInPieces(GateCore& core, const BlockBuffers& buffers, std::int32_t frames,
                          const TimeRecord& blockTime, ParameterChange* changes, std::size_t count,
                          bool replacing) {
  CoreSink sink(core, buffers, replacing);
  splitBlockInto(frames, blockTime, changes, count, sink);
}

}  // namespace gw
