// Conversions are exact integer/float arithmetic with one rounding, the same on every
// platform. A sink's errors are the reason alone (the caller names the file it stands for).
#include "tools/render/WavCodec.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/render/FileFacts.h"

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace render {
namespace {

// Reads and writes RIFF WAVE files as streams of planar float samples. WavSource::open walks the
// chunks up to the sample data and leaves the file positioned there; read then takes interleaved
// bytes and decodes them into one array per channel. WavSink::open writes a header for the
// expected length, write encodes and appends, and finish pads, corrects the header if the length
// differed, and closes. A sink dropped before finish deletes its file. The functions at the end
// hide both classes behind the AudioSource and AudioSink interfaces.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 44 AC 00
// 00 gives 0xAC44, 44100. Each byte is widened to unsigned first, because shifting an int by 24
// could run into its sign bit.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Stores the low 16 bits of v and drops the rest; put32 relies on that for its upper half.
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v & 0xffff);
  put16(p + 2, v >> 16);
}

// Answers 0 for an encoding WAV has no sample size for, which WavSink::open uses to refuse it.
int bytesPerSample(Encoding e) {
  switch (e) {
    case Encoding::pcm8: return 1;
    case Encoding::pcm16: return 2;
    case Encoding::pcm24: return 3;
    case Encoding::pcm32: return 4;
    case Encoding::float32: return 4;
    case Encoding::float64: return 8;
    default: return 0;
  }
}

// float -> integer of `bits`: scaled by 2^(bits-1), rounded to nearest (ties to even, the
// default rounding), limited to the integer range.
std::int32_t toInt(float x, int bits) {
  // Shifted in 64 bits because 2^31, the scale for 32-bit samples, does not fit in an int.
  const double scale = static_cast<double>(std::int64_t{1} << (bits - 1));
  double v = static_cast<double>(x) * scale;
  // Must come before the limits: comparisons with NaN are false, so it would pass both and reach
  // an integer conversion that is undefined for it.
  if (!(v == v)) v = 0.0;  // NaN is silence
  // The range is lopsided: at 32 bits 1.0 scales to 2147483648 and is limited to 2147483647, while
  // -1.0 gives -2147483648 exactly. A double holds both limits exactly.
  const double hi = scale - 1.0;
  const double lo = -scale;
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return static_cast<std::int32_t>(std::nearbyint(v));
}

// Splits interleaved samples into one array per channel. Each out[c] must have room for `frames`
// values and p must hold frames * channels * width bytes. In 16-bit stereo, frame i has its left
// sample at byte 4i and its right at 4i + 2.
template <typename Decode>
void decodeWith(const std::uint8_t* p, std::size_t frames, int width, float* const* out,
                std::size_t channels, Decode decode) {
  if (channels == 2) {  // the common case without the inner loop
    float* l = out[0];
    float* r = out[1];
    for (std::size_t i = 0; i < frames; ++i, p += 2 * width) {
      l[i] = decode(p);
      r[i] = decode(p + width);
    }
    return;
  }
  // p moves on once per channel inside the frame, so the channel loop has to stay the inner one.
  for (std::size_t i = 0; i < frames; ++i)
    for (std::size_t c = 0; c < channels; ++c, p += width) out[c][i] = decode(p);
}

void decodeSamples(const std::uint8_t* p, std::size_t frames, Encoding e, float* const* out,
                   std::size_t channels) {
  // Integers scale by a power of two: exact in float for 8, 16 and 24 bits.
  switch (e) {
    case Encoding::pcm8:
      decodeWith(p, frames, 1, out, channels, [](const std::uint8_t* q) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1.0, 128 gives 0.0 and 255
        // gives 0.9921875.
        return static_cast<float>(q[0] - 128) * (1.0f / 128.0f);
      });
      break;
    case Encoding::pcm16:
      decodeWith(p, frames, 2, out, channels, [](const std::uint8_t* q) {
        // The cast to int16_t brings back the sign: the bytes 00 80 read as 32768, become -32768
        // and give -1.0.
        return static_cast<float>(static_cast<std::int16_t>(le16(q))) * (1.0f / 32768.0f);
      });
      break;
    case Encoding::pcm24:
      decodeWith(p, frames, 3, out, channels, [](const std::uint8_t* q) {
        // The three bytes go into the top of the word, so the shift back down by 8 carries the
        // sign along: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
        const std::int32_t s =
            static_cast<std::int32_t>((std::uint32_t{q[0]} << 8) | (std::uint32_t{q[1]} << 16) |
                                      (std::uint32_t{q[2]} << 24)) >>
            8;
        return static_cast<float>(s) * (1.0f / 8388608.0f);
      });
      break;
    case Encoding::pcm32:
      decodeWith(p, frames, 4, out, channels, [](const std::uint8_t* q) {
        // A double holds the scaled 32-bit value exactly, so the cast to float, with its 24
        // significant bits, is the one rounding.
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(q))) *
                                  (1.0 / 2147483648.0));
      });
      break;
    case Encoding::float32:
      decodeWith(p, frames, 4, out, channels, [](const std::uint8_t* q) {
        // The bits are copied as they are: values beyond ±1.0 are not limited on reading.
        const std::uint32_t w = le32(q);
        float v;
        std::memcpy(&v, &w, 4);
        return v;
      });
      break;
    default:
      // WavSource::open accepts six encodings and five have a case above, so what arrives here is
      // float64.
      decodeWith(p, frames, 8, out, channels, [](const std::uint8_t* q) {
        // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined.
        const std::uint64_t w = le32(q) | (std::uint64_t{le32(q + 4)} << 32);
        double d;
        std::memcpy(&d, &w, 8);
        return static_cast<float>(d);
      });
  }
}

// float -> integer of `bits` (8, 16, 24): scaled by 2^(bits-1) (exact), limited, rounded to
// nearest with ties to even. The same bits on every platform.
template <int kBits>
std::int32_t toIntFast(float x) {
  // An int shift is enough up to 24 bits; 32-bit samples would overflow it and go through toInt.
  constexpr double scale = static_cast<double>(1 << (kBits - 1));
  double v = static_cast<double>(x) * scale;  // exact
  if (!(v == v)) v = 0.0;
  // Limited before rounding. Both limits are whole numbers, so rounding cannot leave the range: at
  // 16 bits 1.0 scales to 32768 and is held at 32767.
  if (v > scale - 1.0) v = scale - 1.0;
  if (v < -scale) v = -scale;
  // Adding and taking away 1.5 x 2^52 rounds to the nearest integer, ties to even, in
  // double arithmetic on every platform (SSE2 doubles on both builds, no fast maths, so
  // the compiler may not fold the two steps), without a library call.
  constexpr double kRound = 6755399441055744.0;
  // Near 1.5 x 2^52 neighbouring doubles are 1 apart, so the sum cannot keep a fraction: 2.5 comes
  // back as 2 and 3.5 as 4. The extra half keeps the sum in that range for negative v too.
  const double rounded = (v + kRound) - kRound;
  return static_cast<std::int32_t>(rounded);
}

// Interleaves the channels and writes the low kWidth bytes of each encoded word, lowest first.
// Negative samples arrive in two's complement, so cutting off the upper bytes keeps their value:
// -2 at 24 bits is 0xFFFFFFFE and is stored as FE FF FF.
template <int kWidth, typename Encode>
void encodeWith(std::uint8_t* p, const float* const* in, std::size_t channels, std::size_t frames,
                Encode encode) {
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t c = 0; c < channels; ++c) {
      const std::uint32_t s = encode(in[c][i]);
      for (int b = 0; b < kWidth; ++b) *p++ = static_cast<std::uint8_t>(s >> (8 * b));
    }
  }
}

// The caller provides channels * frames * bytesPerSample(e) bytes at p; nothing here checks the
// room.
void encodeSamples(const float* const* in, std::size_t channels, std::size_t frames, Encoding e,
                   std::uint8_t* p) {
  switch (e) {
    case Encoding::pcm8:
      // The offset moves -128..127 to the unsigned 0..255 that 8-bit WAV uses, the reverse of the
      // subtraction in decodeSamples.
      encodeWith<1>(p, in, channels, frames,
                    [](float x) { return static_cast<std::uint32_t>(toIntFast<8>(x) + 128); });
      break;
    case Encoding::pcm16:
      encodeWith<2>(p, in, channels, frames,
                    [](float x) { return static_cast<std::uint32_t>(toIntFast<16>(x)); });
      break;
    case Encoding::pcm24:
      encodeWith<3>(p, in, channels, frames,
                    [](float x) { return static_cast<std::uint32_t>(toIntFast<24>(x)); });
      break;
    case Encoding::pcm32:
      encodeWith<4>(p, in, channels, frames,
                    [](float x) { return static_cast<std::uint32_t>(toInt(x, 32)); });
      break;
    default:
      // float32 is what remains, as WavSink::open refuses float64. The bits are copied without
      // limiting, so values beyond ±1.0 survive, unlike in the integer encodings.
      encodeWith<4>(p, in, channels, frames, [](float x) {
        std::uint32_t w;
        std::memcpy(&w, &x, 4);
        return w;
      });
  }
}

// Bytes from the current position to the end of the file; -1 when unknown.
std::int64_t bytesLeft(std::FILE* f) {
#if defined(_WIN32)
  const std::int64_t here = _ftelli64(f);
  if (here < 0 || _fseeki64(f, 0, SEEK_END) != 0) return -1;
  const std::int64_t end = _ftelli64(f);
  if (_fseeki64(f, here, SEEK_SET) != 0) return -1;
#else
  // The 64-bit file position calls are used because a WAV file can be larger than a 32-bit offset
  // reaches. A stream that cannot seek, such as a pipe, answers -1.
  const std::int64_t here = ftello(f);
  if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
  const std::int64_t end = ftello(f);
  if (fseeko(f, here, SEEK_SET) != 0) return -1;
#endif
  // Also covers a failed tell at the end: it gives -1, which is below `here`.
  return end < here ? -1 : end - here;
}

// Opened once, then read forward to the end of the data. read divides by frameBytes_, so it may be
// called only after open has succeeded.
class WavSource final : public AudioSource {
 public:
  AudioError open(const std::string& path, Encoding& encoding, std::string& error);
  std::int64_t read(float* const* output, std::int64_t frames, std::string& error) override;

 private:
  File file_;
  std::string path_;
  Encoding encoding_ = Encoding::pcm16;
  // Bytes of one sample for every channel together: 6 for 24-bit stereo.
  std::size_t frameBytes_ = 0;
  std::uint64_t bytesLeft_ = 0;  // of the data chunk, as declared
  // Raw bytes of one read, kept between calls so that it grows only when a larger block is asked
  // for.
  std::vector<std::uint8_t> bytes_;
};

// Fills in the format fields and stops right after the data chunk's header, so the first read
// starts at the first sample. Chunks other than format and data are skipped, wherever they stand
// before the data.
AudioError WavSource::open(const std::string& path, Encoding& encoding, std::string& error) {
  path_ = path;
  file_.reset(std::fopen(path.c_str(), "rb"));
  std::FILE* f = file_.get();
  if (!f) {
    error = withSystemReason("cannot open " + path, errno);
    return AudioError::missing;
  }
  std::uint8_t riff[12];
  // The size in bytes 4 to 7 is ignored; lengths are taken from the data chunk and from the file
  // itself.
  if (std::fread(riff, 1, 12, f) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = path + " is not a RIFF WAVE file";
    return AudioError::unsupported;
  }
  int channels = 0, bits = 0, tag = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  for (;;) {
    // Each chunk starts with a four-letter name and a 32-bit size that does not count these 8
    // bytes.
    std::uint8_t head[8];
    if (std::fread(head, 1, 8, f) != 8) {
      error = path + " has no data chunk";
      return AudioError::unreadable;
    }
    const std::uint32_t size = le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      // 16 bytes are the least that hold the fields read below; the upper limit keeps a damaged
      // size from causing a huge allocation.
      if (size < 16 || size > 4096) {
        error = path + " has a damaged format chunk";
        return AudioError::unreadable;
      }
      // Chunks are padded to an even length without the padding being counted, so a size of 17
      // takes 18 bytes in the file.
      std::vector<std::uint8_t> fmt(size + (size & 1));
      if (std::fread(fmt.data(), 1, fmt.size(), f) != fmt.size()) {
        error = path + " is cut short";
        return AudioError::unreadable;
      }
      tag = le16(&fmt[0]);
      channels = le16(&fmt[2]);
      rate = le32(&fmt[4]);
      bits = le16(&fmt[14]);
      // The sub-format's first word is bytes 24 and 25, hence at least 26. A shorter chunk keeps
      // the tag 0xFFFE, which is then refused as unsupported at the data chunk.
      if (tag == 0xFFFE && size >= 26) {
        channelMask_ = le32(&fmt[20]);
        tag = le16(&fmt[24]);  // the sub-format's first word
      }
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) {
        error = path + " has its data before its format";
        return AudioError::unreadable;
      }
      // Tag 1 is integer PCM and tag 3 is floating point; the bit depth then settles the encoding.
      if (tag == 1 && bits == 8)
        encoding_ = Encoding::pcm8;
      else if (tag == 1 && bits == 16)
        encoding_ = Encoding::pcm16;
      else if (tag == 1 && bits == 24)
        encoding_ = Encoding::pcm24;
      else if (tag == 1 && bits == 32)
        encoding_ = Encoding::pcm32;
      else if (tag == 3 && bits == 32)
        encoding_ = Encoding::float32;
      else if (tag == 3 && bits == 64)
        encoding_ = Encoding::float64;
      else {
        error = path + ": WAV encoding " + std::to_string(tag) + " with " + std::to_string(bits) +
                " bits is not supported";
        return AudioError::unsupported;
      }
      // Also keeps frameBytes_ above zero for the divisions that follow.
      if (channels < 1 || rate < 1) {
        error = path + " declares " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz";
        return AudioError::unsupported;
      }
      encoding = encoding_;
      channels_ = channels;
      sampleRate_ = rate;
      // Worked out from the encoding and the channel count; the block size stated in the format
      // chunk is not read.
      frameBytes_ =
          static_cast<std::size_t>(bytesPerSample(encoding_)) * static_cast<std::size_t>(channels);
      // A data chunk cut short (or sized 0xFFFFFFFF by a streaming writer) gives what is there.
      bytesLeft_ = size;
      const std::int64_t inFile = bytesLeft(f);
      // When the file's length cannot be found, the declared size is all there is to go by.
      const std::uint64_t there =
          inFile < 0 ? bytesLeft_
                     : std::min<std::uint64_t>(bytesLeft_, static_cast<std::uint64_t>(inFile));
      // Counts whole frames that are really there. With 6-byte frames, 1000 bytes declared and 700
      // present, this gives 116, while declaredFrames_ becomes 166.
      expectedFrames_ = static_cast<std::int64_t>(there / frameBytes_);
      // 0xFFFFFFFF stands for an unknown length, so no declared count is set from it.
      if (size != 0xFFFFFFFFu) declaredFrames_ = static_cast<std::int64_t>(size / frameBytes_);
      return AudioError::none;
    } else if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
      error = path + " is cut short";
      return AudioError::unreadable;
    }
  }
}

// Answers the frames decoded, 0 at the end and -1 on a read error. Fewer frames than asked for is
// not an error.
std::int64_t WavSource::read(float* const* output, std::int64_t frames, std::string& error) {
  if (!file_ || frames <= 0) return 0;
  // Held to what is left of the data chunk, so chunks that follow it are never decoded as sound.
  const std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), bytesLeft_ / frameBytes_));
  if (want == 0) return 0;
  if (bytes_.size() < want * frameBytes_) bytes_.resize(want * frameBytes_);
  const std::size_t got = std::fread(bytes_.data(), 1, want * frameBytes_, file_.get());
  if (got < want * frameBytes_) {
    // A short read means either an error or the end of the file, and only ferror tells them apart.
    if (std::ferror(file_.get())) {
      error = withSystemReason("cannot read " + path_, errno);
      return -1;
    }
    // Makes the next call answer 0 without touching the file again.
    bytesLeft_ = 0;  // the end of a file cut short
  } else {
    bytesLeft_ -= got;
  }
  // A frame cut off in the middle is dropped: 700 bytes of 6-byte frames give 116 frames, and the
  // last 4 bytes are not used.
  const std::size_t whole = got / frameBytes_;
  decodeSamples(bytes_.data(), whole, encoding_, output, static_cast<std::size_t>(channels_));
  return static_cast<std::int64_t>(whole);
}

// The largest header (extensible format, fact chunk) is 80 bytes; the RIFF size must fit.
constexpr std::uint64_t kMostDataBytes = 0xFFFFFFFFull - 128;
// Made up of 12 bytes for RIFF and WAVE, 8 + 40 for the extensible format chunk, 12 for the fact
// chunk and 8 for the data chunk's header. A new field in header() must raise this, as its
// callers' buffers have exactly this size.
constexpr std::size_t kMostHeaderBytes = 80;

// The speakers a plain header implies: mono is front centre, stereo front left and right.
std::uint32_t plainMask(int channels) { return channels == 1 ? 0x4 : channels == 2 ? 0x3 : 0; }

// Used in the order open, write as often as needed, finish. file_ is held from open until finish,
// and the destructor takes a file still held as a sign that the result is incomplete.
class WavSink final : public AudioSink {
 public:
  ~WavSink() override {
    if (file_) {
      // Closed before it is removed, because Windows does not delete a file that is open this way.
      file_.reset();
      std::remove(path_.c_str());
    }
  }
  AudioError open(const std::string& path, Encoding encoding, double sampleRate, int channels,
                  std::int64_t expectedFrames, std::uint32_t channelMask, std::string& error);
  AudioError write(const float* const* input, std::int64_t frames, std::string& error) override;
  AudioError finish(std::string& error) override;

 private:
  // Writes the header for `dataBytes` of data into `out`; answers its length.
  std::size_t header(std::uint8_t* out, std::uint64_t dataBytes) const;
  void startWriteback();
  static AudioError failed(std::string& error) {
    // Copied at once, before other calls can change errno. The callers set errno to 0 ahead of
    // their file operations so that an older reason is not reported.
    const int reason = errno;
    error = reason ? std::strerror(reason) : "the write failed";
    return AudioError::unwritable;
  }

  File file_;
  std::string path_;
  Encoding encoding_ = Encoding::pcm16;
  int channels_ = 0;
  std::uint32_t rate_ = 0;
  std::uint32_t channelMask_ = 0;
  // Settled once in open, so that a header written again in finish has the same length as the
  // first.
  bool extensible_ = false;
  std::size_t headerBytes_ = 0;
  std::size_t frameBytes_ = 0;
  std::uint64_t headerDataBytes_ = 0;  // the size the header was written with
  // Sample bytes written so far, without the padding byte.
  std::uint64_t dataBytes_ = 0;
  std::uint64_t writebackFrom_ = 0;  // bytes of the file handed to the disk so far
  std::vector<std::uint8_t> bytes_;
};

// p must have room for kMostHeaderBytes. The length depends on the encoding and extensible_ but
// not on dataBytes, which lets finish overwrite the header in place.
std::size_t WavSink::header(std::uint8_t* p, std::uint64_t dataBytes) const {
  const int width = bytesPerSample(encoding_);
  const bool isFloat = encoding_ == Encoding::float32;
  // PCM needs the 16 bytes of the basic format; any other tag its extra size too (0), and
  // the extensible form 22 bytes more: valid bits, the speakers and the sub-format.
  const std::uint32_t formatBytes = extensible_ ? 40 : isFloat ? 18 : 16;
  // Fills bytes 8 to 15, the WAVE mark and the name of the format chunk. The first 8 bytes wait
  // until the total length is known.
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(p + 16, formatBytes);
  put16(p + 20, extensible_ ? 0xFFFE : isFloat ? 3 : 1);
  put16(p + 22, static_cast<std::uint32_t>(channels_));
  put32(p + 24, rate_);
  // Bytes per second: 44100 Hz in 24-bit stereo gives 44100 * 6 = 264600.
  put32(p + 28, rate_ * static_cast<std::uint32_t>(channels_ * width));
  put16(p + 32, static_cast<std::uint32_t>(channels_ * width));
  put16(p + 34, static_cast<std::uint32_t>(width * 8));
  std::size_t at = 36;
  if (formatBytes > 16) {
    // The size of what follows this field: 0 for plain float, 22 for the extensible form.
    put16(p + at, formatBytes - 18);
    at += 2;
  }
  if (extensible_) {
    put16(p + at, static_cast<std::uint32_t>(width * 8));  // every bit is valid
    put32(p + at + 2, channelMask_);
    // The sub-format GUID: the format tag, then 0000-0010-8000-00AA00389B71.
    static constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The real format tag moves here, since the main tag field only says that the form is
    // extensible.
    put16(p + at + 6, isFloat ? 3 : 1);
    std::memcpy(p + at + 8, kGuidTail, sizeof kGuidTail);
    at += 22;
  }
  if (isFloat) {  // a format other than PCM states its length in frames
    std::memcpy(p + at, "fact", 4);
    put32(p + at + 4, 4);
    put32(p + at + 8, static_cast<std::uint32_t>(dataBytes / frameBytes_));
    at += 12;
  }
  std::memcpy(p + at, "data", 4);
  put32(p + at + 4, static_cast<std::uint32_t>(dataBytes));
  at += 8;
  std::memcpy(p, "RIFF", 4);
  // Counts everything after the first 8 bytes, padding included, while the data chunk's own size
  // leaves the padding out. A 44-byte header with 3 bytes of data gives 36 + 3 + 1 = 40.
  put32(p + 4, static_cast<std::uint32_t>(at - 8 + dataBytes + (dataBytes & 1)));
  return at;
}

AudioError WavSink::open(const std::string& path, Encoding encoding, double sampleRate,
                         int channels, std::int64_t expectedFrames, std::uint32_t channelMask,
                         std::string& error) {
  const int width = bytesPerSample(encoding);
  if (width == 0 || encoding == Encoding::float64) {
    error = std::string("WAV output does not take ") + encodingName(encoding);
    return AudioError::unsupported;
  }
  if (channels < 1 || channels > 0xFFFF) {
    error = "a WAV file cannot hold " + std::to_string(channels) + " channels";
    return AudioError::unsupported;
  }
  path_ = path;
  encoding_ = encoding;
  channels_ = channels;
  // The header holds whole hertz, so a fractional rate is rounded.
  rate_ = static_cast<std::uint32_t>(std::lround(sampleRate));
  channelMask_ = channelMask;
  // More than two channels, or speakers other than the usual ones, need the extensible form.
  // Stereo with mask 0x3 or with none stays plain; mono with mask 0x3 does not.
  extensible_ = channels > 2 || (channelMask != 0 && channelMask != plainMask(channels));
  frameBytes_ = static_cast<std::size_t>(channels) * static_cast<std::size_t>(width);
  // A negative length counts as 0, and finish puts the real one in afterwards.
  headerDataBytes_ =
      static_cast<std::uint64_t>(std::max<std::int64_t>(expectedFrames, 0)) * frameBytes_;
  // Refused before the file is created, so nothing has to be removed.
  if (headerDataBytes_ > kMostDataBytes) {
    error = "the result is too long for a WAV file (4 GB)";
    return AudioError::unsupported;
  }
  errno = 0;
  file_.reset(openForWriting(path));
  if (!file_) return failed(error);
  std::uint8_t head[kMostHeaderBytes];
  // Written with the expected size from the start, so a stream of just that length never needs the
  // header again.
  headerBytes_ = header(head, headerDataBytes_);
  errno = 0;
  if (std::fwrite(head, 1, headerBytes_, file_.get()) != headerBytes_) return failed(error);
  return AudioError::none;
}

AudioError WavSink::write(const float* const* input, std::int64_t frames, std::string& error) {
  if (!file_) return failed(error);
  if (frames <= 0) return AudioError::none;
  // Checked for the whole block before its first byte, so a refused block leaves what was written
  // before it unchanged.
  if (dataBytes_ + static_cast<std::uint64_t>(frames) * frameBytes_ > kMostDataBytes) {
    error = "the result is too long for a WAV file (4 GB)";
    return AudioError::unsupported;
  }
  // In pieces, through one buffer that grows to the largest piece once.
  constexpr std::int64_t kPiece = 65536;
  // A copy of the channel pointers, moved on piece by piece; the caller's array stays as it was.
  std::vector<const float*> at(input, input + channels_);
  for (std::int64_t done = 0; done < frames;) {
    // A block of 150000 frames goes out as 65536, 65536 and 18928.
    const std::size_t n = static_cast<std::size_t>(std::min(kPiece, frames - done));
    if (bytes_.size() < n * frameBytes_) bytes_.resize(n * frameBytes_);
    encodeSamples(at.data(), static_cast<std::size_t>(channels_), n, encoding_, bytes_.data());
    errno = 0;
    if (std::fwrite(bytes_.data(), 1, n * frameBytes_, file_.get()) != n * frameBytes_)
      return failed(error);
    for (const float*& p : at) p += n;
    done += static_cast<std::int64_t>(n);
    // Counted only after the piece was written, since finish builds the header from this sum.
    dataBytes_ += n * frameBytes_;
  }
  startWriteback();
  return AudioError::none;
}

void WavSink::startWriteback() {
#if defined(__linux__)
  // The disk starts on what is written while the render goes on, so closing the file (and
  // replacing an older one, which makes the filesystem write out the new file first) finds
  // little left to do. Only started, never waited for.
  constexpr std::uint64_t kStep = std::uint64_t{1} << 20;
  const std::uint64_t written = headerBytes_ + dataBytes_;
  // Waits until at least 1 MiB is new. The flush has to come first: bytes still in the stdio
  // buffer are unknown to the kernel and could not be handed to the disk.
  if (written - writebackFrom_ < kStep || std::fflush(file_.get()) != 0) return;
  // The result is ignored, because this only gets the work started early; the file's contents do
  // not depend on it.
  sync_file_range(fileno(file_.get()), static_cast<off_t>(writebackFrom_),
                  static_cast<off_t>(written - writebackFrom_), SYNC_FILE_RANGE_WRITE);
  writebackFrom_ = written;
#endif
}

AudioError WavSink::finish(std::string& error) {
  if (!file_) return failed(error);
  errno = 0;
  // An odd number of data bytes gets one zero byte to end the chunk evenly. It must be written
  // before the seek below, while the position is still at the end.
  bool ok = !(dataBytes_ & 1) || std::fputc(0, file_.get()) != EOF;
  if (ok && dataBytes_ != headerDataBytes_) {  // the stream ended elsewhere than expected
    std::uint8_t head[kMostHeaderBytes];
    const std::size_t n = header(head, dataBytes_);
    // The new header covers exactly the old one, so the samples after it are not touched.
    ok = std::fseek(file_.get(), 0, SEEK_SET) == 0 && std::fwrite(head, 1, n, file_.get()) == n;
  }
  // Released so that the destructor no longer removes the finished file, and closed even after an
  // earlier failure. Closing flushes the last buffer, so a full disk may first show here.
  const bool closed = std::fclose(file_.release()) == 0;
  if (!ok || !closed) {
    // The reason is taken before remove, which could overwrite errno.
    const AudioError e = failed(error);
    std::remove(path_.c_str());
    return e;
  }
  return AudioError::none;
}

}  // namespace

AudioError openWavSource(const std::string& path, std::unique_ptr<AudioSource>& source,
                         Encoding& encoding, std::string& error) {
  auto wav = std::make_unique<WavSource>();
  const AudioError e = wav->open(path, encoding, error);
  // `source` is replaced only on success; otherwise the caller's pointer stays as it was and the
  // half-opened reader is destroyed here.
  if (e == AudioError::none) source = std::move(wav);
  return e;
}

AudioError openWavSink(const std::string& path, Encoding encoding, double sampleRate, int channels,
                       std::int64_t expectedFrames, std::unique_ptr<AudioSink>& sink,
                       std::string& error, std::uint32_t channelMask) {
  auto wav = std::make_unique<WavSink>();
  const AudioError e =
      wav->open(path, encoding, sampleRate, channels, expectedFrames, channelMask, error);
  // If open failed after creating the file, the sink destroyed here removes it.
  if (e == AudioError::none) sink = std::move(wav);
  return e;
}

AudioError readWav(const std::string& path, AudioData& audio, Encoding& encoding,
                   std::string& error) {
  std::unique_ptr<AudioSource> source;
  const AudioError e = openWavSource(path, source, encoding, error);
  if (e != AudioError::none) return e;
  // Clears what the caller's object held, but only once the file has opened; a failed open leaves
  // the old samples in place.
  audio.channels.clear();
  return readAll(*source, audio, error);
}

AudioError writeWav(const std::string& path, const AudioData& audio, Encoding encoding,
                    std::string& error, std::uint32_t channelMask) {
  std::unique_ptr<AudioSink> sink;
  // The whole length is known here, so the first header is already right when everything gets
  // written.
  AudioError e =
      openWavSink(path, encoding, audio.sampleRate, static_cast<int>(audio.channels.size()),
                  audio.frames(), sink, error, channelMask);
  return e == AudioError::none ? writeAll(*sink, audio, error) : e;
}

}  // namespace render
