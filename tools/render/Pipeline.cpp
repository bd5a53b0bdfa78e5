/*
 * Runs the reading and the writing of a render on two threads that meet the lanes only through a
 * ChunkRing. InputFeeder fills ring buffers from the source, then with silence, and marks the last
 * chunk; OutputDrain takes finished chunks out and hands them to the sink. Peaks, counts and
 * errors are plain members written by the thread, so they may be read only after finish() has
 * joined it. The ring, source, sink and keep must outlive the object.
 */
#include "tools/render/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {
namespace {

void append(AudioData& keep, const float* const* channels, int count, std::int32_t frames) {
  if (keep.channels.size() != static_cast<std::size_t>(count))
    keep.channels.assign(static_cast<std::size_t>(count), {});
  for (int c = 0; c < count; ++c)
    keep.channels[static_cast<std::size_t>(c)].insert(
        keep.channels[static_cast<std::size_t>(c)].end(), channels[c], channels[c] + frames);
}

float peakOf(const float* const* channels, int count, std::int32_t frames, float peak) {
  for (int c = 0; c < count; ++c)
    for (std::int32_t i = 0; i < frames; ++i) {
      const float m = std::fabs(channels[c][i]);
      if (m > peak) peak = m;  // NaN never counts
    }
  return peak;
}

}  // namespace

InputFeeder::InputFeeder(ChunkRing& ring, AudioSource& source, std::int64_t tailFrames,
                         AudioData* keep)
    : ring_(ring),
      source_(source),
      tailFrames_(std::max<std::int64_t>(tailFrames, 0)),
      keep_(keep) {
  if (keep_) keep_->sampleRate = source.sampleRate();
  // Started last, when the other members are set, because run() uses them at once.
  thread_ = std::thread([this] { run(); });
}

InputFeeder::~InputFeeder() {
  if (thread_.joinable()) {
    ring_.abandon();
    thread_.join();
  }
}

void InputFeeder::run() {
  const int channels = ring_.channels();
  const std::int32_t chunk = ring_.chunkFrames();
  std::vector<float*> at(static_cast<std::size_t>(channels));
  bool inputEnded = false;
  std::int64_t tailLeft = tailFrames_;
  for (;;) {
    float* const* buffers = ring_.beginFill();
    if (!buffers) return;  // abandoned
    std::int32_t filled = 0;
    // The input until it ends (a source may give less than asked only at its end)...
    while (!inputEnded && filled < chunk) {
      for (int c = 0; c < channels; ++c) at[static_cast<std::size_t>(c)] = buffers[c] + filled;
      const std::int64_t got = source_.read(at.data(), chunk - filled, error_);
      if (got < 0) {
        failed_ = true;
        ring_.abandon();
        return;
      }
      // Only a read of 0 ends the input, so one that stops exactly at a chunk's edge is noticed in
      // the next chunk, which goes out with 0 frames when there is no tail.
      if (got == 0) inputEnded = true;
      filled += static_cast<std::int32_t>(got);
    }
    inputFrames_ += filled;
    peak_ = peakOf(buffers, channels, filled, peak_);
    // ...then the tail of silence.
    const std::int32_t silence =
        static_cast<std::int32_t>(std::min<std::int64_t>(tailLeft, chunk - filled));
    for (int c = 0; c < channels; ++c)
      std::fill(buffers[c] + filled, buffers[c] + filled + silence, 0.0f);
    filled += silence;
    tailLeft -= silence;
    if (keep_) append(*keep_, buffers, channels, filled);
    // With chunks of 512, an input of 700 and a tail of 1000, the chunks hold 512, 188 + 324 of
    // silence, 512 and 164; the fourth is the last.
    const bool last = inputEnded && tailLeft == 0;
    ring_.endFill(filled, last);
    if (last || filled < chunk) return;
  }
}

bool InputFeeder::finish(std::string& error) {
  // The join also makes the thread's writes visible here. A ring abandoned by another side ends
  // run() without failed_, so the answer is then true.
  if (thread_.joinable()) thread_.join();
  if (failed_) error = error_;
  return !failed_;
}

OutputDrain::OutputDrain(ChunkRing& ring, AudioSink& sink, AudioData* keep)
    : ring_(ring), sink_(sink), keep_(keep) {
  thread_ = std::thread([this] { run(); });
}

OutputDrain::~OutputDrain() {
  if (thread_.joinable()) {
    ring_.abandon();
    thread_.join();
  }
}

void OutputDrain::run() {
  const float* const* output = nullptr;
  std::int32_t frames = 0;
  while (ring_.beginDrain(output, frames)) {
    if (keep_) append(*keep_, output, ring_.channels(), frames);
    peak_ = peakOf(output, ring_.channels(), frames, peak_);
    result_ = sink_.write(output, frames, error_);
    ring_.endDrain();
    if (result_ != AudioError::none) {
      ring_.abandon();
      return;
    }
  }
}

AudioError OutputDrain::finish(std::string& error) {
  if (thread_.joinable()) thread_.join();
  if (result_ != AudioError::none) error = error_;
  return result_;
}

}  // namespace render
