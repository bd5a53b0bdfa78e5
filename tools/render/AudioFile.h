// The audio-file seam of the renderer. WAV is read and written by our own codec in every
// build (so the Linux and Windows builds write the same bytes); other formats (FLAC, AIFF,
// Ogg, CAF, ...) go through libsndfile where the build has it (natively).
#pragma once

#include <cstdint>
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

AudioError readAudio(const std::string& path, AudioData& audio, AudioFormat& format,
                     std::string& error);
// Writes to a temporary file beside `path` and renames it into place; on failure nothing
// is left behind.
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

// Our own WAV codec (used for .wav in every build).
AudioError readWav(const std::string& path, AudioData& audio, Encoding& encoding, std::string& error);
AudioError writeWav(const std::string& path, const AudioData& audio, Encoding encoding, std::string& error);

// Moves a finished temporary file into place (replacing an older file).
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace render
