#include "tools/render/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#if defined(GW_HAVE_SNDFILE)
#include <sndfile.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace render {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Known {
  const char* extension;
  const char* container;
};
constexpr Known kKnown[] = {{"wav", "wav"},  {"wave", "wav"}, {"flac", "flac"}, {"aif", "aiff"},
                            {"aiff", "aiff"}, {"aifc", "aiff"}, {"ogg", "ogg"},  {"oga", "ogg"},
                            {"caf", "caf"},  {"w64", "w64"},  {"au", "au"},     {"snd", "au"},
                            {"rf64", "rf64"}};

std::string temporaryPathFor(const std::string& path) {
#if defined(_WIN32)
  const unsigned long id = GetCurrentProcessId();
#else
  const unsigned long id = static_cast<unsigned long>(getpid());
#endif
  return path + ".part" + std::to_string(id);
}

#if defined(GW_HAVE_SNDFILE)
int sndfileMajor(const std::string& c) {
  if (c == "wav") return SF_FORMAT_WAV;
  if (c == "flac") return SF_FORMAT_FLAC;
  if (c == "aiff") return SF_FORMAT_AIFF;
  if (c == "ogg") return SF_FORMAT_OGG;
  if (c == "caf") return SF_FORMAT_CAF;
  if (c == "w64") return SF_FORMAT_W64;
  if (c == "au") return SF_FORMAT_AU;
  if (c == "rf64") return SF_FORMAT_RF64;
  return 0;
}

int sndfileSub(const std::string& container, Encoding e) {
  if (container == "ogg") return SF_FORMAT_VORBIS;
  switch (e) {
    case Encoding::pcm8: return container == "wav" || container == "w64" ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
    case Encoding::pcm16: return SF_FORMAT_PCM_16;
    case Encoding::pcm24: return SF_FORMAT_PCM_24;
    case Encoding::pcm32: return SF_FORMAT_PCM_32;
    case Encoding::float32: return SF_FORMAT_FLOAT;
    case Encoding::float64: return SF_FORMAT_DOUBLE;
    default: return SF_FORMAT_PCM_16;
  }
}

Encoding encodingOfSub(int sub) {
  switch (sub) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return Encoding::pcm8;
    case SF_FORMAT_PCM_16: return Encoding::pcm16;
    case SF_FORMAT_PCM_24: return Encoding::pcm24;
    case SF_FORMAT_PCM_32: return Encoding::pcm32;
    case SF_FORMAT_FLOAT: return Encoding::float32;
    case SF_FORMAT_DOUBLE: return Encoding::float64;
    default: return Encoding::other;
  }
}

std::string containerOfMajor(int major) {
  switch (major) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX: return "wav";
    case SF_FORMAT_FLAC: return "flac";
    case SF_FORMAT_AIFF: return "aiff";
    case SF_FORMAT_OGG: return "ogg";
    case SF_FORMAT_CAF: return "caf";
    case SF_FORMAT_W64: return "w64";
    case SF_FORMAT_AU: return "au";
    case SF_FORMAT_RF64: return "rf64";
    default: return "wav";  // formats we read but do not write come out as WAV
  }
}

class SndfileSource final : public AudioSource {
 public:
  ~SndfileSource() override {
    if (file_) sf_close(file_);
  }
  AudioError open(const std::string& path, AudioFormat& format, std::string& error) {
    path_ = path;
    SF_INFO info{};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_) {
      error = path + ": " + sf_strerror(nullptr);
      return AudioError::unsupported;
    }
    format.container = containerOfMajor(info.format & SF_FORMAT_TYPEMASK);
    format.encoding = encodingOfSub(info.format & SF_FORMAT_SUBMASK);
    if (format.encoding == Encoding::other) format.encoding = Encoding::pcm24;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    expectedFrames_ = std::max<sf_count_t>(info.frames, 0);
    return AudioError::none;
  }
  std::int64_t read(float* const* output, std::int64_t frames, std::string& error) override {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    if (interleaved_.size() < static_cast<std::size_t>(frames) * channels)
      interleaved_.resize(static_cast<std::size_t>(frames) * channels);
    const sf_count_t got = sf_readf_float(file_, interleaved_.data(), frames);
    if (got < 0 || (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)) {
      error = "cannot read " + path_ + ": " + sf_strerror(file_);
      return -1;
    }
    for (sf_count_t i = 0; i < got; ++i)
      for (std::size_t c = 0; c < channels; ++c)
        output[c][i] = interleaved_[static_cast<std::size_t>(i) * channels + c];
    return got;
  }

 private:
  SNDFILE* file_ = nullptr;
  std::string path_;
  std::vector<float> interleaved_;
};

class SndfileSink final : public AudioSink {
 public:
  ~SndfileSink() override {
    if (file_) {
      sf_close(file_);
      std::remove(path_.c_str());
    }
  }
  AudioError open(const std::string& path, const AudioFormat& format, double sampleRate, int channels,
                  std::string& error) {
    path_ = path;
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.format = sndfileMajor(format.container) | sndfileSub(format.container, format.encoding);
    if (!sf_format_check(&info)) {
      error = std::string(format.container) + " output does not take " + encodingName(format.encoding);
      return AudioError::unsupported;
    }
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
      error = "cannot write " + path + ": " + sf_strerror(nullptr);
      return AudioError::unwritable;
    }
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    channels_ = static_cast<std::size_t>(channels);
    return AudioError::none;
  }
  AudioError write(const float* const* input, std::int64_t frames, std::string& error) override {
    if (!file_) return failed(error);
    if (interleaved_.size() < static_cast<std::size_t>(frames) * channels_)
      interleaved_.resize(static_cast<std::size_t>(frames) * channels_);
    for (std::int64_t i = 0; i < frames; ++i)
      for (std::size_t c = 0; c < channels_; ++c)
        interleaved_[static_cast<std::size_t>(i) * channels_ + c] = input[c][i];
    return sf_writef_float(file_, interleaved_.data(), frames) == frames ? AudioError::none : failed(error);
  }
  AudioError finish(std::string& error) override {
    if (!file_) return failed(error);
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0) {
      std::remove(path_.c_str());
      return failed(error);
    }
    return AudioError::none;
  }

 private:
  AudioError failed(std::string& error) {
    error = "cannot write " + path_ + " (disk full?)";
    return AudioError::unwritable;
  }
  SNDFILE* file_ = nullptr;
  std::string path_;
  std::size_t channels_ = 0;
  std::vector<float> interleaved_;
};
#endif

}  // namespace

const char* encodingName(Encoding e) {
  switch (e) {
    case Encoding::pcm8: return "8-bit integers";
    case Encoding::pcm16: return "16-bit integers";
    case Encoding::pcm24: return "24-bit integers";
    case Encoding::pcm32: return "32-bit integers";
    case Encoding::float32: return "32-bit floats";
    case Encoding::float64: return "64-bit floats";
    default: return "its encoding";
  }
}

std::string containerForPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  const std::string ext = lower(path.substr(dot + 1));
  for (const Known& k : kKnown)
    if (ext == k.extension) return k.container;
  return "";
}

bool containerAvailable(const std::string& container) {
  if (container == "wav") return true;
#if defined(GW_HAVE_SNDFILE)
  return sndfileMajor(container) != 0;
#else
  return false;
#endif
}

bool containerTakes(const std::string& container, Encoding e) {
  if (container == "wav") return e != Encoding::float64 && e != Encoding::other;
  if (container == "flac") return e == Encoding::pcm8 || e == Encoding::pcm16 || e == Encoding::pcm24;
  if (container == "ogg") return true;  // Vorbis: the depth does not apply
  return e != Encoding::other;
}

std::string availableContainers() {
#if defined(GW_HAVE_SNDFILE)
  return "wav (own codec); flac, aiff, ogg, caf, w64, au, rf64 (libsndfile)";
#else
  return "wav only (this build has no libsndfile)";
#endif
}

bool replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

namespace {

class MemorySource final : public AudioSource {
 public:
  explicit MemorySource(const AudioData& audio) : audio_(audio) {
    sampleRate_ = audio.sampleRate;
    channels_ = static_cast<int>(audio.channels.size());
    expectedFrames_ = audio.frames();
  }
  std::int64_t read(float* const* output, std::int64_t frames, std::string&) override {
    const std::int64_t n = std::max<std::int64_t>(0, std::min(frames, expectedFrames_ - at_));
    for (std::size_t c = 0; c < audio_.channels.size(); ++c)
      std::copy_n(audio_.channels[c].data() + at_, n, output[c]);
    at_ += n;
    return n;
  }

 private:
  const AudioData& audio_;
  std::int64_t at_ = 0;
};

// Writes through a sink of its own onto a temporary name, renamed into place at the end.
class ReplacingSink final : public AudioSink {
 public:
  ReplacingSink(std::unique_ptr<AudioSink> inner, std::string temporary, std::string path)
      : inner_(std::move(inner)), temporary_(std::move(temporary)), path_(std::move(path)) {}
  AudioError write(const float* const* input, std::int64_t frames, std::string& error) override {
    const AudioError e = inner_->write(input, frames, error);
    if (e == AudioError::unwritable) error = "cannot write " + path_;
    return e;
  }
  AudioError finish(std::string& error) override {
    AudioError e = inner_->finish(error);  // the inner sink removes its file when it fails
    if (e == AudioError::none && !replaceFile(temporary_, path_)) {
      std::remove(temporary_.c_str());
      e = AudioError::unwritable;
    }
    if (e == AudioError::unwritable) error = "cannot write " + path_;
    return e;
  }

 private:
  std::unique_ptr<AudioSink> inner_;  // removes the temporary file when it goes unfinished
  std::string temporary_, path_;
};

}  // namespace

AudioError openAudioSource(const std::string& path, std::unique_ptr<AudioSource>& source, AudioFormat& format,
                           std::string& error) {
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) {
    error = "cannot open input " + path;
    return AudioError::missing;
  }
  char magic[12] = {};
  const std::size_t n = std::fread(magic, 1, sizeof magic, probe);
  std::fclose(probe);
  if (n == 12 && std::equal(magic, magic + 4, "RIFF") && std::equal(magic + 8, magic + 12, "WAVE")) {
    format.container = "wav";
    return openWavSource(path, source, format.encoding, error);
  }
#if defined(GW_HAVE_SNDFILE)
  auto file = std::make_unique<SndfileSource>();
  const AudioError e = file->open(path, format, error);
  if (e == AudioError::none) source = std::move(file);
  return e;
#else
  error = path + " is not a WAV file, and this build reads only WAV";
  return AudioError::unsupported;
#endif
}

std::unique_ptr<AudioSource> memorySource(const AudioData& audio) { return std::make_unique<MemorySource>(audio); }

AudioError openAudioSink(const std::string& path, const AudioFormat& format, double sampleRate, int channels,
                         std::int64_t expectedFrames, std::unique_ptr<AudioSink>& sink, std::string& error) {
  if (!containerAvailable(format.container)) {
    error = "this build cannot write " + format.container + " files (" + availableContainers() + ")";
    return AudioError::unsupported;
  }
  if (!containerTakes(format.container, format.encoding)) {
    error = format.container + " files cannot hold " + encodingName(format.encoding);
    return AudioError::unsupported;
  }
  const std::string temporary = temporaryPathFor(path);
  std::unique_ptr<AudioSink> inner;
  AudioError e;
#if defined(GW_HAVE_SNDFILE)
  if (format.container != "wav") {
    auto file = std::make_unique<SndfileSink>();
    e = file->open(temporary, format, sampleRate, channels, error);
    if (e == AudioError::none) inner = std::move(file);
  } else
#endif
  {
    e = openWavSink(temporary, format.encoding, sampleRate, channels, expectedFrames, inner, error);
  }
  if (e != AudioError::none) {
    std::remove(temporary.c_str());
    if (e == AudioError::unwritable) error = "cannot write " + path;
    return e;
  }
  sink = std::make_unique<ReplacingSink>(std::move(inner), temporary, path);
  return AudioError::none;
}

AudioError readAll(AudioSource& source, AudioData& audio, std::string& error) {
  const std::size_t channels = static_cast<std::size_t>(source.channels());
  audio.sampleRate = source.sampleRate();
  if (audio.channels.size() != channels) audio.channels.assign(channels, {});
  // Room for what the header promises, unless it promises the implausible.
  const std::int64_t promised = std::min<std::int64_t>(source.expectedFrames(), std::int64_t{1} << 27);
  for (auto& c : audio.channels) c.reserve(c.size() + static_cast<std::size_t>(std::max<std::int64_t>(promised, 0)));
  constexpr std::size_t kPiece = 65536;
  std::vector<float*> at(channels);
  for (;;) {
    const std::size_t had = audio.channels.empty() ? 0 : audio.channels[0].size();
    for (std::size_t c = 0; c < channels; ++c) {
      audio.channels[c].resize(had + kPiece);
      at[c] = audio.channels[c].data() + had;
    }
    const std::int64_t got = source.read(at.data(), static_cast<std::int64_t>(kPiece), error);
    for (auto& c : audio.channels) c.resize(had + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    if (got < 0) return AudioError::unreadable;
    if (got == 0) return AudioError::none;
  }
}

AudioError writeAll(AudioSink& sink, const AudioData& audio, std::string& error) {
  std::vector<const float*> channels;
  for (const auto& c : audio.channels) channels.push_back(c.data());
  const AudioError e = sink.write(channels.data(), audio.frames(), error);
  return e == AudioError::none ? sink.finish(error) : e;
}

AudioError writeAudio(const std::string& path, const AudioData& audio, const AudioFormat& format,
                      std::string& error) {
  std::unique_ptr<AudioSink> sink;
  AudioError e = openAudioSink(path, format, audio.sampleRate, static_cast<int>(audio.channels.size()), audio.frames(),
                               sink, error);
  return e == AudioError::none ? writeAll(*sink, audio, error) : e;
}

}  // namespace render
