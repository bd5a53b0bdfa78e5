// Audio files by name: the format of an input found from its bytes, the format of an output
// chosen from its name, --format and --bits, and the codec that reads or writes each. WAV
// goes through our own codec in every build; the other formats (FLAC, AIFF, Ogg Vorbis, Opus,
// MP3, CAF, ...) through libsndfile where the build has it (natively).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tools/render/AudioStream.h"

namespace render {

// The input file in its own format. An empty file, a folder, a file of no frames and a
// file whose format is not recognised each get their own message.
AudioError openAudioSource(const std::string& path, std::unique_ptr<AudioSource>& source,
                           AudioFormat& format, std::string& error);
// Writes `path` itself; on failure, and when the sink goes unfinished, it removes the file.
// Errors are the reason alone (the caller names the file the sink stands for).
// `expectedFrames` lets a format that cannot hold that much refuse at once.
AudioError openAudioSink(const std::string& path, const AudioFormat& format, double sampleRate,
                         int channels, std::int64_t expectedFrames,
                         std::unique_ptr<AudioSink>& sink, std::string& error);

enum class FormatChoice { ok, disagrees, unsupported };
// The output's format: --format, else the container its extension names, else the input's;
// the depth from --bits, else the input's where the container takes it, else 24-bit.
// `disagrees` when --format and the extension name different formats; `unsupported` when
// the name ends in an extension that is no writable audio format, a depth does not fit, or the
// format does not take the sample rate. `error` says which, and what can be written.
FormatChoice chooseOutputFormat(const std::string& path, const std::string& formatOption,
                                const std::optional<Encoding>& bits, const AudioFormat& input,
                                double sampleRate, AudioFormat& output, std::string& error);
// How an output name without an extension got its format, for the summary ("" when its
// extension names the format).
std::string formatNote(const std::string& path, const std::string& formatOption);
// The format and its encoding as the summary tells them ("flac, 24-bit integers",
// "ogg, Vorbis quality 0.4").
std::string describeFormat(const AudioFormat& format);

// Canonical container for a --format value ("" when there is none of that name).
std::string containerNamed(const std::string& name);
// The container for a file name's extension; "" when it names no audio format.
std::string containerForPath(const std::string& path);
// The usual file extension of a container.
std::string extensionOf(const std::string& container);
// Whether the file name's extension is that of an audio file the renderer reads.
bool isAudioFileName(const std::string& path);
bool containerAvailable(const std::string& container);
std::string availableContainers();  // what this build writes, for messages and --help

// Moves a finished temporary file into place (replacing an older file).
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace render
