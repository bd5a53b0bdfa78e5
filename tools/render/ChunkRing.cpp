#include "tools/render/ChunkRing.h"

#include <algorithm>
#include <cstring>

namespace render {

ChunkRing::ChunkRing(int channels, std::int32_t chunkFrames, int slots)
    : channels_(std::max(channels, 1)), chunkFrames_(std::max<std::int32_t>(chunkFrames, 1)) {
  slots_.resize(static_cast<std::size_t>(std::max(slots, 3)));
  // The writer may sleep through that many rendered chunks, so the reader must still have
  // room for the next chunk with them and the lanes' two unfinished ones in the ring.
  wakeBatch_ = std::max<std::int64_t>(
      1, std::min<std::int64_t>(4, static_cast<std::int64_t>(slots_.size()) - 2 - 4));
  views_.resize(static_cast<std::size_t>(channels_));
  for (LaneView& v : views_) {
    v.in.assign(static_cast<std::size_t>(chunkFrames_), 0.0f);
    v.out.assign(static_cast<std::size_t>(chunkFrames_), 0.0f);
  }
}

void ChunkRing::Slot::make(int channels, std::int32_t chunkFrames) {
  const std::size_t perChannel = static_cast<std::size_t>(chunkFrames);
  input.assign(perChannel * static_cast<std::size_t>(channels), 0.0f);
  output.assign(perChannel * static_cast<std::size_t>(channels), 0.0f);
  for (int c = 0; c < channels; ++c) {
    inputs.push_back(input.data() + perChannel * static_cast<std::size_t>(c));
    outputs.push_back(output.data() + perChannel * static_cast<std::size_t>(c));
  }
}

float* const* ChunkRing::beginFill() {
  std::int64_t chunk;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::int64_t slots = static_cast<std::int64_t>(slots_.size());
    changed_.wait(lock, [&] { return abandoned_ || filled_ - drained_ < slots; });
    if (abandoned_ || ended_) return nullptr;
    chunk = filled_;
  }
  // The slot is the reader's alone until it is published: made on its first use, on the
  // reader's thread, so the render does not wait for the memory of the whole ring.
  Slot& s = slotOf(chunk);
  if (s.inputs.empty()) s.make(channels_, chunkFrames_);
  return s.inputs.data();
}

void ChunkRing::endFill(std::int32_t frames, bool last) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (abandoned_ || ended_) return;
    frames = std::min(std::max<std::int32_t>(frames, 0), chunkFrames_);
    if (frames > 0) {
      Slot& s = slotOf(filled_);
      s.frames = frames;
      s.lanesDone = 0;
      ++filled_;
      endFrame_ += frames;
    }
    ended_ = last || frames < chunkFrames_;
  }
  changed_.notify_all();
}

bool ChunkRing::beginDrain(const float* const*& output, std::int32_t& frames) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return abandoned_ || (drained_ < filled_ && slotOf(drained_).lanesDone == channels_) ||
           (ended_ && drained_ == filled_);
  });
  if (abandoned_ || drained_ == filled_) return false;
  Slot& s = slotOf(drained_);
  output = s.outputs.data();
  frames = s.frames;
  return true;
}

void ChunkRing::endDrain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (drained_ < filled_) ++drained_;
  }
  changed_.notify_all();
}

void ChunkRing::abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
}

float* ChunkRing::channelAt(std::vector<float*>& starts, int channel, std::int64_t frame) {
  return starts[static_cast<std::size_t>(channel)] + frame % chunkFrames_;
}

std::int32_t ChunkRing::acquire(int channel, std::int64_t first, std::int32_t frames,
                                const float*& input, float*& output) {
  if (channel < 0 || channel >= channels_ || frames <= 0) return 0;
  LaneView& v = views_[static_cast<std::size_t>(channel)];
  v.gathered = false;
  std::int64_t n = std::min<std::int64_t>(frames, chunkFrames_);
  // Within the chunk the lane holds: no lock.
  if (v.chunk >= 0 && first >= v.chunkStart) {
    const std::int64_t chunkEnd = v.chunkStart + v.chunkFrames;
    if (v.chunkIsLast) n = std::min(n, chunkEnd - first);
    if (n <= 0) return 0;
    if (first + n <= chunkEnd) {
      Slot& s = slotOf(v.chunk);
      input = channelAt(s.inputs, channel, first);
      output = channelAt(s.outputs, channel, first);
      return static_cast<std::int32_t>(n);
    }
  }
  // The span reaches into a chunk the lane does not hold yet: wait until it is published.
  const std::int64_t firstChunk = first / chunkFrames_;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::int64_t lastChunk = (first + n - 1) / chunkFrames_;
    changed_.wait(lock, [&] { return abandoned_ || ended_ || filled_ > lastChunk; });
    if (abandoned_) return 0;
    if (ended_) n = std::min(n, endFrame_ - first);
    if (n <= 0) return 0;
    v.chunk = firstChunk;
    v.chunkStart = firstChunk * chunkFrames_;
    v.chunkFrames = slotOf(firstChunk).frames;
    v.chunkIsLast = ended_ && firstChunk + 1 == filled_;
  }
  Slot& head = slotOf(firstChunk);
  const std::int64_t inHead = std::min(n, v.chunkStart + v.chunkFrames - first);
  if (inHead == n) {
    input = channelAt(head.inputs, channel, first);
    output = channelAt(head.outputs, channel, first);
    return static_cast<std::int32_t>(n);
  }
  // Across two chunks (both published, and neither recycled before this lane is done).
  Slot& tail = slotOf(firstChunk + 1);
  const std::size_t a = static_cast<std::size_t>(inHead), b = static_cast<std::size_t>(n - inHead);
  std::memcpy(v.in.data(), channelAt(head.inputs, channel, first), a * sizeof(float));
  std::memcpy(v.in.data() + a, tail.inputs[static_cast<std::size_t>(channel)], b * sizeof(float));
  v.gathered = true;
  input = v.in.data();
  output = v.out.data();
  return static_cast<std::int32_t>(n);
}

void ChunkRing::release(int channel, std::int64_t first, std::int32_t frames) {
  if (channel < 0 || channel >= channels_ || frames <= 0) return;
  LaneView& v = views_[static_cast<std::size_t>(channel)];
  if (v.gathered) {
    const std::int64_t chunk = first / chunkFrames_;
    const std::size_t a = static_cast<std::size_t>(
        std::min<std::int64_t>(frames, (chunk + 1) * chunkFrames_ - first));
    const std::size_t b = static_cast<std::size_t>(frames) - a;
    std::memcpy(channelAt(slotOf(chunk).outputs, channel, first), v.out.data(), a * sizeof(float));
    std::memcpy(slotOf(chunk + 1).outputs[static_cast<std::size_t>(channel)], v.out.data() + a,
                b * sizeof(float));
    v.gathered = false;
  }
  const std::int64_t end = first + frames;
  // A full chunk is rendered when its last frame is; the short last chunk when the stream's
  // end is (only the lane's view of its own chunk says where that is).
  const bool pastFullChunk = end >= (v.unfinished + 1) * chunkFrames_;
  const bool atLastEnd = v.chunkIsLast && end >= v.chunkStart + v.chunkFrames;
  if (pastFullChunk || atLastEnd) markRendered(v, end);
}

void ChunkRing::markRendered(LaneView& v, std::int64_t end) {
  bool wakeWriter = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (v.unfinished < filled_) {
      Slot& s = slotOf(v.unfinished);
      if (v.unfinished * chunkFrames_ + s.frames > end) break;
      if (++s.lanesDone == channels_) ++rendered_;  // chunks are finished in order
      ++v.unfinished;
    }
    // Waking a sleeping thread costs the lane a system call: the writer is woken for a few
    // chunks at a time, and for the last.
    wakeWriter = rendered_ - drained_ >= wakeBatch_ || (ended_ && rendered_ == filled_);
  }
  if (wakeWriter) changed_.notify_all();
}

}  // namespace render
