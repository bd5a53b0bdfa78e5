#include "tools/render/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

AudioError readSndfile(const std::string& path, AudioData& audio, AudioFormat& format, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = path + ": " + sf_strerror(nullptr);
    return AudioError::unsupported;
  }
  format.container = containerOfMajor(info.format & SF_FORMAT_TYPEMASK);
  format.encoding = encodingOfSub(info.format & SF_FORMAT_SUBMASK);
  if (format.encoding == Encoding::other) format.encoding = Encoding::pcm24;
  audio.sampleRate = info.samplerate;
  const std::size_t channels = static_cast<std::size_t>(info.channels);
  std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  audio.channels.assign(channels, std::vector<float>(static_cast<std::size_t>(std::max<sf_count_t>(got, 0))));
  for (sf_count_t i = 0; i < got; ++i)
    for (std::size_t c = 0; c < channels; ++c)
      audio.channels[c][static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(i) * channels + c];
  return AudioError::none;
}

AudioError writeSndfile(const std::string& path, const AudioData& audio, const AudioFormat& format,
                        std::string& error) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(audio.sampleRate);
  info.channels = static_cast<int>(audio.channels.size());
  info.format = sndfileMajor(format.container) | sndfileSub(format.container, format.encoding);
  if (!sf_format_check(&info)) {
    error = std::string(format.container) + " output does not take " + encodingName(format.encoding);
    return AudioError::unsupported;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return AudioError::unwritable;
  }
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const std::size_t channels = audio.channels.size();
  const std::size_t frames = static_cast<std::size_t>(audio.frames());
  std::vector<float> interleaved(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (std::size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = audio.channels[c][i];
  const sf_count_t put = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
  const int closed = sf_close(file);
  if (put != static_cast<sf_count_t>(frames) || closed != 0) {
    error = "cannot write " + path + " (disk full?)";
    return AudioError::unwritable;
  }
  return AudioError::none;
}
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

AudioError readAudio(const std::string& path, AudioData& audio, AudioFormat& format, std::string& error) {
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
    return readWav(path, audio, format.encoding, error);
  }
#if defined(GW_HAVE_SNDFILE)
  return readSndfile(path, audio, format, error);
#else
  error = path + " is not a WAV file, and this build reads only WAV";
  return AudioError::unsupported;
#endif
}

AudioError writeAudio(const std::string& path, const AudioData& audio, const AudioFormat& format,
                      std::string& error) {
  if (!containerAvailable(format.container)) {
    error = "this build cannot write " + format.container + " files (" + availableContainers() + ")";
    return AudioError::unsupported;
  }
  if (!containerTakes(format.container, format.encoding)) {
    error = format.container + " files cannot hold " + encodingName(format.encoding);
    return AudioError::unsupported;
  }
  const std::string temporary = temporaryPathFor(path);
  AudioError e;
#if defined(GW_HAVE_SNDFILE)
  if (format.container != "wav") {
    e = writeSndfile(temporary, audio, format, error);
  } else
#endif
  {
    e = writeWav(temporary, audio, format.encoding, error);
  }
  if (e == AudioError::none && !replaceFile(temporary, path)) {
    error = "cannot write " + path;
    e = AudioError::unwritable;
  }
  if (e != AudioError::none) {
    std::remove(temporary.c_str());
    if (e == AudioError::unwritable) error = "cannot write " + path;
  }
  return e;
}

}  // namespace render
