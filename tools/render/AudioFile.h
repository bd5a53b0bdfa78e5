// The audio-file seam of the renderer. WAV is read and written by our own codec in every
// build (so the Linux and Windows builds write the same bytes); other formats (FLAC, AIFF,
// Ogg, CAF, ...) go through libsndfile where the build has it (natively). Files are read and
// written as streams, a piece at a time, so a render can overlap them with its processing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

// Sample encodings the renderer writes.
enum class Encoding { pcm16, pcm24, pcm32, float32, pcm8, float64, other };

struct AudioFormat {
  std::string container = "wav";  // lower-case file type: wav, flac, aiff, ogg, caf, w64, ...
  Encoding encoding = Encoding::pcm16;
};

struct AudioData {
  double sampleRate = 44100.0;
  std::vector<std::vector<float>> channels;  // planar
  std::int64_t frames() const { return channels.empty() ? 0 : static_cast<std::int64_t>(channels[0].size()); }
};

enum class AudioError { none, missing, unreadable, unsupported, unwritable };

// Audio read a piece at a time, planar, from a file or from memory.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  double sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // What the file says it holds; the stream may end sooner (a file cut short).
  std::int64_t expectedFrames() const { return expectedFrames_; }
  // Reads up to `frames` frames, channel c into output[c]; answers the frames read (fewer
  // than asked only at the end), or -1 with a one-line `error` when the file cannot be read.
  virtual std::int64_t read(float* const* output, std::int64_t frames, std::string& error) = 0;

 protected:
  double sampleRate_ = 44100.0;
  int channels_ = 0;
  std::int64_t expectedFrames_ = 0;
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

// The input file in its own format (WAV by our codec, the rest through libsndfile).
AudioError openAudioSource(const std::string& path, std::unique_ptr<AudioSource>& source, AudioFormat& format,
                           std::string& error);
// Reads `audio`, which must outlive the source.
std::unique_ptr<AudioSource> memorySource(const AudioData& audio);
// Writes a temporary file beside `path` that finish() renames into place; on failure, and
// when the sink goes unfinished, nothing is left behind. `expectedFrames` lets a format
// that cannot hold that much refuse at once.
AudioError openAudioSink(const std::string& path, const AudioFormat& format, double sampleRate, int channels,
                         std::int64_t expectedFrames, std::unique_ptr<AudioSink>& sink, std::string& error);

// Reads what is left of `source` onto the end of `audio`'s channels.
AudioError readAll(AudioSource& source, AudioData& audio, std::string& error);
// Writes every frame of `audio` into the sink and finishes it.
AudioError writeAll(AudioSink& sink, const AudioData& audio, std::string& error);
// The whole of `audio` through openAudioSink().
AudioError writeAudio(const std::string& path, const AudioData& audio, const AudioFormat& format,
                      std::string& error);

// The container for a file name's extension ("" when unknown), and whether this build
// writes it.
std::string containerForPath(const std::string& path);
bool containerAvailable(const std::string& container);
// Whether the container can hold the encoding (e.g. FLAC has no float).
bool containerTakes(const std::string& container, Encoding encoding);
std::string availableContainers();  // for --help
const char* encodingName(Encoding encoding);

// Our own WAV codec (used for .wav in every build). The sink writes `path` itself.
AudioError openWavSource(const std::string& path, std::unique_ptr<AudioSource>& source, Encoding& encoding,
                         std::string& error);
AudioError openWavSink(const std::string& path, Encoding encoding, double sampleRate, int channels,
                       std::int64_t expectedFrames, std::unique_ptr<AudioSink>& sink, std::string& error);
AudioError readWav(const std::string& path, AudioData& audio, Encoding& encoding, std::string& error);
AudioError writeWav(const std::string& path, const AudioData& audio, Encoding encoding, std::string& error);

// Moves a finished temporary file into place (replacing an older file).
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace render
