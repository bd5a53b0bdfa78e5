// The samples of a streamed render, in chunks that go round a ring of slots: the reader fills
// a slot with the next chunk of input, each channel's lane renders its channel of it in place
// (the output beside the input), and the writer takes the chunk once every lane is done with
// it and gives the slot back. So a file is read ahead of the plug-in and written behind it in
// a fixed amount of memory.
//
// Each slot's memory is made on its first fill; nothing is allocated after that. A lane takes
// the lock only when it moves into another chunk; a block across two chunks goes through a
// buffer of the lane's own, so the blocks are the same as over whole buffers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/Render.h"

namespace render {

class ChunkRing final : public host::FrameStream {
 public:
  // `chunkFrames` must be at least the largest block (a block then spans two chunks at
  // most); `slots` of at least 3 let the reader, the lanes and the writer all work at once.
  ChunkRing(int channels, std::int32_t chunkFrames, int slots);

  int channels() const { return channels_; }
  std::int32_t chunkFrames() const { return chunkFrames_; }

  // The reader: the input buffers of the next chunk (chunkFrames() per channel), once its
  // slot is free; nullptr once the ring is abandoned.
  float* const* beginFill();
  // Publishes the chunk begun with `frames` frames. A chunk shorter than chunkFrames(), or
  // one marked `last`, ends the stream (a last chunk may be empty).
  void endFill(std::int32_t frames, bool last);

  // The writer: the output of the next chunk every lane has rendered, in order; false at the
  // end of the stream or once the ring is abandoned.
  bool beginDrain(const float* const*& output, std::int32_t& frames);
  void endDrain();  // the slot goes back to the reader

  // For a failed read or write: every wait ends, the lanes see the end of the stream, the
  // reader and the writer get nothing more.
  void abandon();

  // host::FrameStream, for the lanes.
  std::int32_t acquire(int channel, std::int64_t first, std::int32_t frames, const float*& input,
                       float*& output) override;
  void release(int channel, std::int64_t first, std::int32_t frames) override;
  std::int64_t aheadFrames() const override { return chunkFrames_; }

 private:
  struct Slot {
    std::vector<float> input, output;     // channel after channel, chunkFrames_ each
    std::vector<float*> inputs, outputs;  // where each channel starts
    std::int32_t frames = 0;
    int lanesDone = 0;
    void make(int channels, std::int32_t chunkFrames);
  };
  // What a lane knows without the lock; only its own thread touches it.
  struct LaneView {
    std::int64_t chunk = -1;  // a published chunk the lane has not finished, -1 before the first
    std::int64_t chunkStart = 0;
    std::int32_t chunkFrames = 0;
    bool chunkIsLast = false;
    std::int64_t unfinished = 0;  // the first chunk the lane has not reported rendered
    bool gathered = false;        // the last span went through `in` and `out`
    std::vector<float> in, out;   // a block across two chunks
  };

  Slot& slotOf(std::int64_t chunk) {
    return slots_[static_cast<std::size_t>(chunk % static_cast<std::int64_t>(slots_.size()))];
  }
  float* channelAt(std::vector<float*>& starts, int channel, std::int64_t frame);
  void markRendered(LaneView& view, std::int64_t end);

  const int channels_;
  const std::int32_t chunkFrames_;
  std::vector<Slot> slots_;
  std::vector<LaneView> views_;

  std::mutex mutex_;
  std::condition_variable changed_;  // any of the counts below moved
  std::int64_t filled_ = 0;          // chunks published
  std::int64_t rendered_ = 0;        // chunks every lane has finished
  std::int64_t drained_ = 0;         // chunks given back by the writer
  std::int64_t wakeBatch_ = 1;       // rendered chunks that wake the writer
  std::int64_t endFrame_ = 0;        // frames published
  bool ended_ = false;               // the last chunk is published
  bool abandoned_ = false;
};

}  // namespace render
