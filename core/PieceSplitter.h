// One rule, for every format whose host hands parameter changes inside a block (CLAP, VST 3,
// LV2), for splitting the block at those changes. Each piece is processed with the host's
// time at its own first sample, and a change holds from its sample on:
//   - the changes are taken in the order of their offsets (stably: changes at the same
//     offset keep their order, so the last one wins); a negative offset counts as 0;
//   - a change at offset k is applied before the piece that begins at k; a change at or past
//     the block's end is applied after the block's last piece (it holds for the next block);
//   - a change whose index is not a value parameter (outside 0..558, or one of the action
//     indices 9..31: the panel's buttons and the pattern buttons) is ignored, as is a NaN
//     value; a value outside 0..1 is limited to it;
//   - every block has at least one piece, also a block of no samples (so the clock still
//     follows the host and a pending Pattern change is carried out).
// Each piece reads Factor at its start (the engine's per-piece values), and a Pattern change
// takes effect at the end of the piece it arrives in (GateCore::processPiece).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/GateEngine.h"
#include "engine/TimeRecord.h"
#include "model/Parameters.h"

namespace gw {

class GateCore;

// A parameter change inside a block: from sample `offset` of the block on, `index` holds
// `value`.
struct ParameterChange {
  std::int32_t offset;
  std::int32_t index;
  double value;
};

// Where the pieces go: the changes, then the pieces, in block order.
class PieceSink {
 public:
  virtual void applyChange(std::int32_t index, float value) = 0;
  // Samples `first` .. `first + frames - 1` of the block; `time` is the host's time at `first`.
  virtual void processPiece(std::int32_t first, std::int32_t frames, const TimeRecord& time) = 0;

 protected:
  ~PieceSink() = default;
};

// The host's time `offset` samples into a block whose first sample has `blockTime`: while the
// transport plays, the position (samples, and beats at the block's tempo) moves on by the
// offset; while it is stopped, or its play state is unknown, it stays. Tempo, play state and
// sample rate are the block's. Beats without a usable tempo and rate are unknown after the
// block's first sample.
inline TimeRecord timeAtOffset(const TimeRecord& blockTime, std::int32_t offset) {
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

// Whether a change of `index` is applied (a value parameter: 0..8 and 32..558).
inline bool isPieceChangeIndex(std::int32_t index) {
  return (index >= 0 && index < kNamedParameterCount) ||
         (index >= kFirstEditViewStep && index < kNumParameters);
}

// Splits a block of `frames` samples at the changes and hands everything to `sink` in order.
// Sorts `changes` in place (stably, by offset). Allocates nothing.
void splitBlock(std::int32_t frames, const TimeRecord& blockTime, ParameterChange* changes,
                std::size_t count, PieceSink& sink);

// The same for a sink whose type the caller knows (a final class of an adapter): its calls
// are made directly, with no virtual call per piece and per change. Both give the same calls
// in the same order.
template <typename Sink>
void splitBlockInto(std::int32_t frames, const TimeRecord& blockTime, ParameterChange* changes,
                    std::size_t count, Sink& sink);

// The same for the core: each change becomes GateCore::setParameter, each piece
// GateCore::processPiece on the piece's part of `buffers` (null buffers stay null).
void processBlockInPieces(GateCore& core, const BlockBuffers& buffers, std::int32_t frames,
                          const TimeRecord& blockTime, ParameterChange* changes, std::size_t count,
                          bool replacing);

// --- implementation ---

namespace piece_detail {

inline std::int32_t effectiveOffset(const ParameterChange& change) {
  return change.offset < 0 ? 0 : change.offset;
}

// Insertion sort: stable, in place, linear for the already sorted lists hosts send.
inline void sortByOffset(ParameterChange* changes, std::size_t count) {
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

template <typename Sink>
void apply(const ParameterChange& change, Sink& sink) {
  if (!isPieceChangeIndex(change.index) || std::isnan(change.value)) return;
  const double value = change.value < 0.0 ? 0.0 : (change.value > 1.0 ? 1.0 : change.value);
  sink.applyChange(change.index, static_cast<float>(value));
}

}  // namespace piece_detail

template <typename Sink>
void splitBlockInto(std::int32_t frames, const TimeRecord& blockTime, ParameterChange* changes,
                    std::size_t count, Sink& sink) {
  using piece_detail::effectiveOffset;
  if (frames < 0) frames = 0;
  piece_detail::sortByOffset(changes, count);
  std::size_t next = 0;
  std::int32_t start = 0;
  do {
    while (next < count && effectiveOffset(changes[next]) <= start &&
           effectiveOffset(changes[next]) < frames)
      piece_detail::apply(changes[next++], sink);
    std::int32_t end = frames;
    if (next < count && effectiveOffset(changes[next]) < frames)
      end = effectiveOffset(changes[next]);
    sink.processPiece(start, end - start, timeAtOffset(blockTime, start));
    start = end;
  } while (start < frames);
  while (next < count) piece_detail::apply(changes[next++], sink);
}

}  // namespace gw
