// Audio in the renderer: sample encodings, planar audio in memory, and the streams a file is
// read from and written to a piece at a time (so a render can overlap them with its
// processing). The codecs (WavCodec, AudioFile) build on these; these depend on nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

// Sample encodings the renderer reads and writes; `lossy` stands for a compressed stream
// (Vorbis, Opus, MP3) whose depth does not apply.
enum class Encoding { pcm16, pcm24, pcm32, float32, pcm8, float64, lossy, other };

struct AudioFormat {
  std::string container = "wav";  // lower-case file type: wav, flac, aiff, ogg, opus, mp3, ...
  Encoding encoding = Encoding::pcm16;
  // The speaker of each channel as a WAV file's channel mask states it (bit 0 front left,
  // 1 front right, 2 centre, 3 LFE, ...); 0 when the file states none.
  std::uint32_t channelMask = 0;
};

struct AudioData {
  double sampleRate = 44100.0;
  std::vector<std::vector<float>> channels;  // planar
  std::int64_t frames() const {
    return channels.empty() ? 0 : static_cast<std::int64_t>(channels[0].size());
  }
};

enum class AudioError { none, missing, unreadable, unsupported, unwritable };

// An AudioSource's expectedFrames when its length cannot be told before reading.
constexpr std::int64_t kUnknownFrames = -1;

// Audio read a piece at a time, planar, from a file or from memory.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  double sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // What the file holds as far as can be told before reading; the stream may end sooner.
  // kUnknownFrames when it cannot be told: the stream is read to its end.
  std::int64_t expectedFrames() const { return expectedFrames_; }
  // What its header declares (more than the file holds when it is cut short); -1: nothing.
  std::int64_t declaredFrames() const { return declaredFrames_; }
  // The speakers of the channels, as AudioFormat::channelMask; 0 when the file states none.
  std::uint32_t channelMask() const { return channelMask_; }
  // Reads up to `frames` frames, channel c into output[c]; answers the frames read (fewer
  // than asked only at the end), or -1 with a one-line `error` when the file cannot be read.
  virtual std::int64_t read(float* const* output, std::int64_t frames, std::string& error) = 0;

 protected:
  double sampleRate_ = 44100.0;
  int channels_ = 0;
  std::int64_t expectedFrames_ = 0;
  std::int64_t declaredFrames_ = -1;
  std::uint32_t channelMask_ = 0;
};

// Audio written a piece at a time, planar. A sink that goes without finish() leaves no file.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Writes `frames` frames, channel c from input[c].
  virtual AudioError write(const float* const* input, std::int64_t frames, std::string& error) = 0;
  // Completes the file.
  virtual AudioError finish(std::string& error) = 0;
};

// Reads `audio`, which must outlive the source.
std::unique_ptr<AudioSource> memorySource(const AudioData& audio);
// Reads what is left of `source` onto the end of `audio`'s channels.
AudioError readAll(AudioSource& source, AudioData& audio, std::string& error);
// Writes every frame of `audio` into the sink and finishes it.
AudioError writeAll(AudioSink& sink, const AudioData& audio, std::string& error);

const char* encodingName(Encoding encoding);

// "PATH: REASON" for the system's last error (errno), e.g. "No space left on device".
std::string withSystemReason(const std::string& what, int errorNumber);

}  // namespace render
