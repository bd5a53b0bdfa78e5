// Our own RIFF WAVE codec, used for .wav in every build (so the Linux and Windows builds read
// and write the same bytes): PCM 8/16/24/32-bit integer and 32/64-bit float, any number of
// channels, plain or WAVE_FORMAT_EXTENSIBLE headers, a piece at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/render/AudioStream.h"

namespace render {

AudioError openWavSource(const std::string& path, std::unique_ptr<AudioSource>& source,
                         Encoding& encoding, std::string& error);
// The sink writes `path` itself (and removes it when it goes unfinished or fails). More than
// two channels, or speakers other than a plain mono or stereo file's (`channelMask`, 0 for
// none stated), take the extensible header; floats get their full format chunk and a fact
// chunk with the length.
AudioError openWavSink(const std::string& path, Encoding encoding, double sampleRate, int channels,
                       std::int64_t expectedFrames, std::unique_ptr<AudioSink>& sink,
                       std::string& error, std::uint32_t channelMask = 0);
AudioError readWav(const std::string& path, AudioData& audio, Encoding& encoding,
                   std::string& error);
AudioError writeWav(const std::string& path, const AudioData& audio, Encoding encoding,
                    std::string& error, std::uint32_t channelMask = 0);

}  // namespace render
