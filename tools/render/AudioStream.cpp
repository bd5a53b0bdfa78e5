/*
 * Moves whole recordings between AudioData in memory and the block-wise AudioSource and AudioSink,
 * and words encodings and system errors for messages. memorySource and readAll are opposites: one
 * serves an AudioData as a source, the other drains a source into one. writeAll hands everything
 * to a sink in a single write and then finishes it.
 */
#include "tools/render/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

class MemorySource final : public AudioSource {
 public:
  explicit MemorySource(const AudioData& audio) : audio_(audio) {
    sampleRate_ = audio.sampleRate;
    channels_ = static_cast<int>(audio.channels.size());
    expectedFrames_ = audio.frames();
  }
  std::int64_t read(float* const* output, std::int64_t frames, std::string&) override {
    // Past the end this is 0, the end signal readAll waits for: 1000 frames read 600 at a time
    // give 600, 400, 0.
    const std::int64_t n = std::max<std::int64_t>(0, std::min(frames, expectedFrames_ - at_));
    for (std::size_t c = 0; c < audio_.channels.size(); ++c)
      std::copy_n(audio_.channels[c].data() + at_, n, output[c]);
    at_ += n;
    return n;
  }

 private:
  // Held by reference, so the AudioData must outlive the source and keep its size.
  const AudioData& audio_;
  std::int64_t at_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> memorySource(const AudioData& audio) {
  return std::make_unique<MemorySource>(audio);
}

// Appends to `audio` when its channel count already matches the source; otherwise the old samples
// are dropped.
AudioError readAll(AudioSource& source, AudioData& audio, std::string& error) {
  const std::size_t channels = static_cast<std::size_t>(source.channels());
  audio.sampleRate = source.sampleRate();
  if (audio.channels.size() != channels) audio.channels.assign(channels, {});
  // Room for what the header promises, unless it promises the implausible.
  const std::int64_t promised =
      std::min<std::int64_t>(source.expectedFrames(), std::int64_t{1} << 27);
  for (auto& c : audio.channels)
    c.reserve(c.size() + static_cast<std::size_t>(std::max<std::int64_t>(promised, 0)));
  constexpr std::size_t kPiece = 65536;
  std::vector<float*> at(channels);
  for (;;) {
    const std::size_t had = audio.channels.empty() ? 0 : audio.channels[0].size();
    for (std::size_t c = 0; c < channels; ++c) {
      audio.channels[c].resize(had + kPiece);
      at[c] = audio.channels[c].data() + had;
    }
    const std::int64_t got = source.read(at.data(), static_cast<std::int64_t>(kPiece), error);
    // Trims the piece to what arrived. On an error this keeps the frames read earlier.
    for (auto& c : audio.channels)
      c.resize(had + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    if (got < 0) return AudioError::unreadable;
    // Only 0 ends the loop; a short read just leads to another.
    if (got == 0) return AudioError::none;
  }
}

AudioError writeAll(AudioSink& sink, const AudioData& audio, std::string& error) {
  std::vector<const float*> channels;
  for (const auto& c : audio.channels) channels.push_back(c.data());
  const AudioError e = sink.write(channels.data(), audio.frames(), error);
  // After a failed write finish is not called, so the sink stays unfinished.
  return e == AudioError::none ? sink.finish(error) : e;
}

const char* encodingName(Encoding e) {
  switch (e) {
    case Encoding::pcm8: return "8-bit integers";
    case Encoding::pcm16: return "16-bit integers";
    case Encoding::pcm24: return "24-bit integers";
    case Encoding::pcm32: return "32-bit integers";
    case Encoding::float32: return "32-bit floats";
    case Encoding::float64: return "64-bit floats";
    case Encoding::lossy: return "a compressed stream";
    default: return "its encoding";
  }
}

std::string withSystemReason(const std::string& what, int errorNumber) {
  if (errorNumber == 0) return what;
  return what + ": " + std::strerror(errorNumber);
}

}  // namespace render
