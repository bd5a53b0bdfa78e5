#include "tools/render/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/render/FileFacts.h"
#include "tools/render/Interruption.h"
#include "tools/render/WavCodec.h"

#if defined(GW_HAVE_SNDFILE)
#include <sndfile.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#endif

namespace render {
namespace {

std::string lower(std::string s) {
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The formats the renderer knows by name and extension. The lossy ones carry a compressed
// stream (no depth); some take only certain sample rates.
struct Container {
  const char* name;
  const char* extensions;  // space-separated, the usual one first
  // Set, it makes Encoding::lossy the one encoding containerTakes accepts, and makes
  // chooseOutputFormat refuse --bits.
  bool lossy;
  const char* rates;  // the sample rates it takes, "" for any
};
// Row order is the order of the list in availableContainers. A new row also needs a case in
// sndfileMajor, and a lossy one in sndfileSub, or containerAvailable reports it as unwritable.
constexpr Container kContainers[] = {
    {"wav", "wav wave bwf", false, ""},
    {"flac", "flac", false, ""},
    {"aiff", "aiff aif aifc", false, ""},
    {"ogg", "ogg oga", true, ""},
    {"opus", "opus", true, "8000 12000 16000 24000 48000"},
    {"mp3", "mp3", true, "8000 11025 12000 16000 22050 24000 32000 44100 48000"},
    {"caf", "caf", false, ""},
    {"w64", "w64", false, ""},
    {"au", "au snd", false, ""},
    {"rf64", "rf64", false, ""},
};
// Extensions of audio formats the renderer cannot write: named so that a file of that name
// is refused instead of written in another format.
constexpr const char* kUnwritableExtensions[] = {"m4a", "m4b",  "aac", "mp4", "alac", "wma",
                                                 "ape", "wv",   "mka", "mp2", "mpc",  "ac3",
                                                 "amr", "webm", "dsf", "tta"};

// Vorbis quality (0..1) of the Ogg files we write.
constexpr double kVorbisQuality = 0.4;

// Splits on spaces, with the final NUL closing the last word: "aiff aif aifc" gives three words.
// Repeated spaces add no empty words, and an empty text gives an empty list, so extensionOf relies
// on each row having at least one extension.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) out.push_back(word);
      word.clear();
      if (*p == '\0') return out;
    } else {
      word += *p;
    }
  }
}

// Matches canonical names exactly and case-sensitively: "aiff" is found, "aif" and "AIFF" are not.
// The result points into the static table, and is null for an unknown name.
const Container* findContainer(const std::string& name) {
  for (const Container& c : kContainers)
    if (name == c.name) return &c;
  return nullptr;
}

// The dot that starts the file name's extension; npos when the name has none.
std::size_t extensionDot(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string::npos;
  return dot;
}

std::string extensionOfPath(const std::string& path) {
  const std::size_t dot = extensionDot(path);
  return dot == std::string::npos ? "" : lower(path.substr(dot + 1));
}

#if defined(GW_HAVE_SNDFILE)
int sndfileMajor(const std::string& c) {
  if (c == "wav") return SF_FORMAT_WAV;
  if (c == "flac") return SF_FORMAT_FLAC;
  if (c == "aiff") return SF_FORMAT_AIFF;
  if (c == "ogg" || c == "opus") return SF_FORMAT_OGG;
  if (c == "mp3") return SF_FORMAT_MPEG;
  if (c == "caf") return SF_FORMAT_CAF;
  if (c == "w64") return SF_FORMAT_W64;
  if (c == "au") return SF_FORMAT_AU;
  if (c == "rf64") return SF_FORMAT_RF64;
  return 0;
}

// For the lossy containers the codec follows from the name and the encoding is ignored. Elsewhere,
// lossy and other have no subtype and give 0.
int sndfileSub(const std::string& container, Encoding e) {
  if (container == "ogg") return SF_FORMAT_VORBIS;
  if (container == "opus") return SF_FORMAT_OPUS;
  if (container == "mp3") return SF_FORMAT_MPEG_LAYER_III;
  switch (e) {
    case Encoding::pcm8:
      // WAV stores 8-bit samples unsigned, unlike AIFF, so the subtype depends on the container.
      return container == "wav" || container == "w64" ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
    case Encoding::pcm16: return SF_FORMAT_PCM_16;
    case Encoding::pcm24: return SF_FORMAT_PCM_24;
    case Encoding::pcm32: return SF_FORMAT_PCM_32;
    case Encoding::float32: return SF_FORMAT_FLOAT;
    case Encoding::float64: return SF_FORMAT_DOUBLE;
    default: return 0;
  }
}

// Asks whether a container and depth go together at all. The default 48000 Hz is in every rate
// list of kContainers, so a rate limit does not spoil the answer; SndfileSink::open checks the
// real rate and channel count.
bool sndfileWrites(const std::string& container, Encoding e, int rate = 48000, int channels = 2) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = sndfileMajor(container) | sndfileSub(container, e);
  return sndfileMajor(container) != 0 && sndfileSub(container, e) != 0 && sf_format_check(&info);
}

// Codecs without a case, such as mu-law or ADPCM, become Encoding::other, which
// SndfileSource::open then replaces.
Encoding encodingOfSub(int sub) {
  switch (sub) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return Encoding::pcm8;
    case SF_FORMAT_PCM_16: return Encoding::pcm16;
    case SF_FORMAT_PCM_24: return Encoding::pcm24;
    case SF_FORMAT_PCM_32: return Encoding::pcm32;
    case SF_FORMAT_FLOAT: return Encoding::float32;
    case SF_FORMAT_DOUBLE: return Encoding::float64;
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return Encoding::lossy;
    default: return Encoding::other;
  }
}

std::string containerOf(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX: return "wav";
    case SF_FORMAT_FLAC: return "flac";
    case SF_FORMAT_AIFF: return "aiff";
    // The type mask alone cannot separate Opus from Vorbis, so the subtype is looked at too.
    case SF_FORMAT_OGG: return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS ? "opus" : "ogg";
    case SF_FORMAT_MPEG: return "mp3";
    case SF_FORMAT_CAF: return "caf";
    case SF_FORMAT_W64: return "w64";
    case SF_FORMAT_AU: return "au";
    case SF_FORMAT_RF64: return "rf64";
    default: return "wav";  // formats we read but do not write come out as WAV
  }
}

// The speakers of a WAV channel mask, bit by bit, as libsndfile names them.
constexpr int kSpeakerOfMaskBit[] = {SF_CHANNEL_MAP_LEFT,
                                     SF_CHANNEL_MAP_RIGHT,
                                     SF_CHANNEL_MAP_CENTER,
                                     SF_CHANNEL_MAP_LFE,
                                     SF_CHANNEL_MAP_REAR_LEFT,
                                     SF_CHANNEL_MAP_REAR_RIGHT,
                                     SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER,
                                     SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
                                     SF_CHANNEL_MAP_REAR_CENTER,
                                     SF_CHANNEL_MAP_SIDE_LEFT,
                                     SF_CHANNEL_MAP_SIDE_RIGHT,
                                     SF_CHANNEL_MAP_TOP_CENTER,
                                     SF_CHANNEL_MAP_TOP_FRONT_LEFT,
                                     SF_CHANNEL_MAP_TOP_FRONT_CENTER,
                                     SF_CHANNEL_MAP_TOP_FRONT_RIGHT,
                                     SF_CHANNEL_MAP_TOP_REAR_LEFT,
                                     SF_CHANNEL_MAP_TOP_REAR_CENTER,
                                     SF_CHANNEL_MAP_TOP_REAR_RIGHT};
constexpr int kMaskBits = static_cast<int>(sizeof kSpeakerOfMaskBit / sizeof kSpeakerOfMaskBit[0]);

// The file's channel map as a mask; 0 when it states none or one a mask cannot say (a
// speaker twice, or the channels in another order than the mask's bits).
std::uint32_t maskOfChannelMap(SNDFILE* file, int channels) {
  std::vector<int> map(static_cast<std::size_t>(channels));
  if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(),
                 static_cast<int>(map.size() * sizeof(int))) != SF_TRUE)
    return 0;
  std::uint32_t mask = 0;
  int lastBit = -1;
  for (int speaker : map) {
    int bit = 0;
    while (bit < kMaskBits && kSpeakerOfMaskBit[bit] != speaker) ++bit;
    if (bit == kMaskBits || bit <= lastBit) return 0;
    mask |= std::uint32_t{1} << bit;
    lastBit = bit;
  }
  return mask;
}

// Gives a file being written the speakers of `mask`, where its format can hold them.
void setChannelMap(SNDFILE* file, int channels, std::uint32_t mask) {
  std::vector<int> map;
  for (int bit = 0; bit < kMaskBits; ++bit)
    if (mask & (std::uint32_t{1} << bit)) map.push_back(kSpeakerOfMaskBit[bit]);
  if (mask == 0 || static_cast<int>(map.size()) != channels) return;
  sf_command(file, SFC_SET_CHANNEL_MAP_INFO, map.data(),
             static_cast<int>(map.size() * sizeof(int)));
}

// Whether an MP3 file states its length: only a Xing, Info or VBRI header in its first
// frame does. Without one the decoder's frame count is an estimate from the file's size
// (tags and cover pictures included), so a stream that ends before it has not ended early.
bool mp3StatesItsLength(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> head(10);
  std::size_t at = 0;
  if (std::fread(head.data(), 1, 10, f) == 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
    // An ID3v2 tag first: its size in four 7-bit bytes, then ten bytes more with a footer.
    at = 10 + ((std::size_t{head[6]} & 0x7F) << 21 | (std::size_t{head[7]} & 0x7F) << 14 |
               (std::size_t{head[8]} & 0x7F) << 7 | (std::size_t{head[9]} & 0x7F));
    if (head[5] & 0x10) at += 10;
  }
  // The first frame's header starts the first frame; its length header lies within 4 + 32
  // bytes of side information (+ 4 for the tag) of the frame's start.
  std::vector<unsigned char> frame(4096);
  const bool read = std::fseek(f, static_cast<long>(at), SEEK_SET) == 0;
  const std::size_t n = read ? std::fread(frame.data(), 1, frame.size(), f) : 0;
  std::fclose(f);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (frame[i] != 0xFF || (frame[i + 1] & 0xE0) != 0xE0) continue;
    const std::size_t end = std::min(n, i + 4 + 32 + 4 + 4);
    for (std::size_t j = i + 4; j + 4 <= end; ++j)
      for (const char* tag : {"Xing", "Info", "VBRI"})
        if (std::memcmp(&frame[j], tag, 4) == 0) return true;
    return false;
  }
  return false;
}

constexpr sf_count_t kMostPlausibleFrames = sf_count_t{1} << 40;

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
    format.container = containerOf(info.format);
    format.encoding = encodingOfSub(info.format & SF_FORMAT_SUBMASK);
    if (format.encoding == Encoding::other) format.encoding = Encoding::pcm24;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    if (channels_ > 0) channelMask_ = maskOfChannelMap(file_, channels_);
    // libsndfile answers SF_COUNT_MAX when it cannot tell (a truncated Ogg file): such a
    // count, like any beyond 2^40 frames (290 days at 44.1 kHz), is no length at all.
    if (info.frames < 0 || info.frames > kMostPlausibleFrames) {
      expectedFrames_ = kUnknownFrames;
      declaredFrames_ = -1;
      return AudioError::none;
    }
    expectedFrames_ = info.frames;
    declaredFrames_ = format.container == "mp3" && !mp3StatesItsLength(path) ? -1 : expectedFrames_;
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
  AudioError open(const std::string& path, const AudioFormat& format, double sampleRate,
                  int channels, std::string& error) {
    path_ = path;
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.format = sndfileMajor(format.container) | sndfileSub(format.container, format.encoding);
    if (!sf_format_check(&info)) {
      error = format.container + " output does not take " + std::to_string(channels) +
              " channels of " + encodingName(format.encoding) + " at " +
              std::to_string(info.samplerate) + " Hz";
      return AudioError::unsupported;
    }
    int reason = 0;
    {
      // As openForWriting: not once an interruption's clean-up has removed the file.
      const auto hold = holdInterruptCleanup();
      errno = 0;
      file_ = sf_open(path.c_str(), SFM_WRITE, &info);
      reason = errno;
    }
    if (!file_) {
      error = reason ? std::strerror(reason) : sf_strerror(nullptr);
      return AudioError::unwritable;
    }
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    setChannelMap(file_, channels, format.channelMask);
    if (format.container == "ogg") {
      double quality = kVorbisQuality;
      sf_command(file_, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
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
    errno = 0;
    return sf_writef_float(file_, interleaved_.data(), frames) == frames ? AudioError::none
                                                                         : failed(error);
  }
  AudioError finish(std::string& error) override {
    if (!file_) return failed(error);
    errno = 0;
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0) {
      const AudioError e = failed(error);
      std::remove(path_.c_str());
      return e;
    }
    return AudioError::none;
  }

 private:
  AudioError failed(std::string& error) {
    const int reason = errno;
    error = reason ? std::strerror(reason) : (file_ ? sf_strerror(file_) : "the write failed");
    return AudioError::unwritable;
  }
  SNDFILE* file_ = nullptr;
  std::string path_;
  std::size_t channels_ = 0;
  std::vector<float> interleaved_;
};
#endif

// Lossy containers pair only with Encoding::lossy, and the others never with lossy or other. WAV
// is answered without libsndfile, as it has its own codec, and takes every depth but 64-bit float.
bool containerTakes(const std::string& container, Encoding e) {
  const Container* c = findContainer(container);
  if (!c) return false;
  if (c->lossy) return e == Encoding::lossy;
  if (e == Encoding::lossy || e == Encoding::other) return false;
  if (container == "wav") return e != Encoding::float64;
#if defined(GW_HAVE_SNDFILE)
  return sndfileWrites(container, e);
#else
  return false;
#endif
}

// The comparison is exact: Opus takes 48000 but not 44100. An empty list accepts any rate.
bool takesRate(const Container& c, double sampleRate) {
  if (c.rates[0] == '\0') return true;
  for (const std::string& r : words(c.rates))
    if (std::stod(r) == sampleRate) return true;
  return false;
}

std::string rateList(const Container& c) {
  std::string out;
  for (const std::string& r : words(c.rates)) {
    char khz[16];
    // %g drops trailing zeros, so 44100 reads "44.1" and 48000 reads "48".
    std::snprintf(khz, sizeof khz, "%g", std::stod(r) / 1000.0);
    out += (out.empty() ? "" : ", ") + std::string(khz);
  }
  return out + " kHz";
}

}  // namespace

// Ignores case and knows two aliases, so "AIF" gives "aiff". Other extensions, such as "snd", are
// not format names and give "".
std::string containerNamed(const std::string& name) {
  std::string n = lower(name);
  if (n == "wave") n = "wav";
  if (n == "aif") n = "aiff";
  return findContainer(n) ? n : std::string();
}

std::string containerForPath(const std::string& path) {
  const std::string ext = extensionOfPath(path);
  if (ext.empty()) return "";
  for (const Container& c : kContainers)
    for (const std::string& e : words(c.extensions))
      if (ext == e) return c.name;
  return "";
}

// A name outside the table comes back unchanged as its own extension.
std::string extensionOf(const std::string& container) {
  const Container* c = findContainer(container);
  return c ? words(c->extensions).front() : container;
}

bool isAudioFileName(const std::string& path) { return !containerForPath(path).empty(); }

bool containerAvailable(const std::string& container) {
  const Container* c = findContainer(container);
  if (!c) return false;
  if (container == "wav") return true;
#if defined(GW_HAVE_SNDFILE)
  // Uncompressed containers are tried with 16-bit samples; whether another depth fits is left to
  // containerTakes.
  return sndfileWrites(container, c->lossy ? Encoding::lossy : Encoding::pcm16);
#else
  return false;
#endif
}

std::string availableContainers() {
  std::string out;
  for (const Container& c : kContainers)
    if (containerAvailable(c.name)) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return "writable formats: " + out;
}

bool replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  // Plain rename on Windows fails when the target exists, hence the explicit flag; POSIX rename
  // replaces it by itself. Neither call copies across volumes, so both names should be on the same
  // one.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

FormatChoice chooseOutputFormat(const std::string& path, const std::string& formatOption,
                                const std::optional<Encoding>& bits, const AudioFormat& input,
                                double sampleRate, AudioFormat& output, std::string& error) {
  const std::string ext = extensionOfPath(path);
  const std::string fromName = containerForPath(path);
  for (const char* unwritable : kUnwritableExtensions)
    if (ext == unwritable) {
      error = "cannot write ." + ext + " files (" + path + "); " + availableContainers();
      return FormatChoice::unsupported;
    }
  // A name that ends in anything else (".txt", ".png", a bare ".") would be an audio file
  // under a name that says otherwise.
  if (fromName.empty() && extensionDot(path) != std::string::npos) {
    error = (ext.empty() ? "the output name " + path + " ends in a bare '.'"
                         : "." + ext + " is no audio format (" + path + ")") +
            "; give the name one of the formats' extensions, or none with --format; " +
            availableContainers();
    return FormatChoice::unsupported;
  }
  if (!formatOption.empty() && !fromName.empty() && formatOption != fromName) {
    error = "--format " + formatOption + " and the name " + path + " (a " + fromName +
            " file) disagree";
    return FormatChoice::disagrees;
  }
  output.container = !formatOption.empty() ? formatOption
                     : !fromName.empty()   ? fromName
                                           : input.container;
  if (!containerAvailable(output.container)) {
    error = "this build cannot write " + output.container + " files (" + path + "); " +
            availableContainers();
    return FormatChoice::unsupported;
  }
  const Container& c = *findContainer(output.container);
  if (c.lossy) {
    if (bits) {
      const char* codec = output.container == "ogg"    ? "Vorbis"
                          : output.container == "opus" ? "Opus"
                                                       : "MP3";
      error = output.container + " files take no --bits: " + codec + " is a compressed stream";
      return FormatChoice::unsupported;
    }
    output.encoding = Encoding::lossy;
  } else if (bits) {
    output.encoding = *bits;
  } else {
    output.encoding =
        containerTakes(output.container, input.encoding) ? input.encoding : Encoding::pcm24;
  }
  if (!containerTakes(output.container, output.encoding)) {
    error = output.container + " files cannot hold " + encodingName(output.encoding);
    return FormatChoice::unsupported;
  }
  // The speakers of the channels go with them; formats that cannot hold them drop them.
  output.channelMask = input.channelMask;
  if (!takesRate(c, sampleRate)) {
    char hz[32];
    std::snprintf(hz, sizeof hz, "%.0f Hz", sampleRate);
    error =
        output.container + " files take only " + rateList(c) + ", not " + hz + " (" + path + ")";
    return FormatChoice::unsupported;
  }
  return FormatChoice::ok;
}

std::string formatNote(const std::string& path, const std::string& formatOption) {
  if (!containerForPath(path).empty()) return "";
  return formatOption.empty() ? " (the name has no extension: the input's format)"
                              : " (the name has no extension: --format " + formatOption + ")";
}

// Lossy formats are described by container, since encodingName would say only "a compressed
// stream".
std::string describeFormat(const AudioFormat& format) {
  std::string encoding;
  if (format.container == "ogg") {
    char q[64];
    std::snprintf(q, sizeof q, "Vorbis quality %.1f", kVorbisQuality);
    encoding = q;
  } else if (format.container == "opus") {
    encoding = "Opus at libsndfile's default bit rate";
  } else if (format.container == "mp3") {
    encoding = "MPEG layer III at libsndfile's default bit rate";
  } else {
    encoding = encodingName(format.encoding);
  }
  return format.container + ", " + encoding;
}

AudioError openAudioSource(const std::string& path, std::unique_ptr<AudioSource>& source,
                           AudioFormat& format, std::string& error) {
  const FileFacts facts = inspectPath(path);
  if (!facts.exists) {
    // ENOENT stands in when inspectPath reports no error number, so the message still carries a
    // reason.
    error = withSystemReason("cannot open input " + path, facts.error ? facts.error : ENOENT);
    return AudioError::missing;
  }
  if (facts.folder) {
    error = "the input " + path + " is a folder (give --out-dir DIR to render the files in it)";
    return AudioError::unreadable;
  }
  // Limited to regular files, because pipes and devices can report size 0 and still deliver data.
  if (facts.regular && facts.size == 0) {
    error = "the input " + path + " is empty (0 bytes)";
    return AudioError::unsupported;
  }
  errno = 0;
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) {
    error = withSystemReason("cannot open input " + path, errno);
    return AudioError::unreadable;
  }
  char magic[12] = {};
  const std::size_t n = std::fread(magic, 1, sizeof magic, probe);
  std::fclose(probe);
  AudioError e;
  // A WAV file starts with "RIFF", four bytes of size, then "WAVE". Shorter files and other tags,
  // RF64 among them, take the other branch.
  if (n == 12 && std::equal(magic, magic + 4, "RIFF") &&
      std::equal(magic + 8, magic + 12, "WAVE")) {
    format.container = "wav";
    e = openWavSource(path, source, format.encoding, error);
  } else {
#if defined(GW_HAVE_SNDFILE)
    auto file = std::make_unique<SndfileSource>();
    e = file->open(path, format, error);
    if (e == AudioError::none) source = std::move(file);
#else
    error = path + " is not a WAV file, and this build reads only WAV";
    e = AudioError::unsupported;
#endif
  }
  if (e != AudioError::none) return e;
  if (source->channels() < 1) {
    error = "the input " + path + " has no channels";
    // The reader is already in the caller's hands, so it is dropped to keep an error from coming
    // with an open source.
    source.reset();
    return AudioError::unsupported;
  }
  if (source->expectedFrames() == 0) {
    error = "the input " + path + " holds no audio (0 frames)";
    source.reset();
    return AudioError::unsupported;
  }
  return AudioError::none;
}

AudioError openAudioSink(const std::string& path, const AudioFormat& format, double sampleRate,
                         int channels, std::int64_t expectedFrames,
                         std::unique_ptr<AudioSink>& sink, std::string& error) {
  if (!containerAvailable(format.container)) {
    error = "this build cannot write " + format.container + " files; " + availableContainers();
    return AudioError::unsupported;
  }
  if (!containerTakes(format.container, format.encoding)) {
    error = format.container + " files cannot hold " + encodingName(format.encoding);
    return AudioError::unsupported;
  }
#if defined(GW_HAVE_SNDFILE)
  if (format.container != "wav") {
    auto file = std::make_unique<SndfileSink>();
    const AudioError e = file->open(path, format, sampleRate, channels, error);
    if (e == AudioError::none) sink = std::move(file);
    return e;
  }
#endif
  return openWavSink(path, format.encoding, sampleRate, channels, expectedFrames, sink, error,
                     format.channelMask);
}

}  // namespace render
