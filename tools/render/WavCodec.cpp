// RIFF WAVE reading and writing: PCM 8/16/24/32-bit integer and 32/64-bit float, any number
// of channels, plain or WAVE_FORMAT_EXTENSIBLE headers. Conversions are exact integer/float
// arithmetic with one rounding, the same on every platform.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "tools/render/AudioFile.h"

namespace render {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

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
  const double scale = static_cast<double>(std::int64_t{1} << (bits - 1));
  double v = static_cast<double>(x) * scale;
  if (!(v == v)) v = 0.0;  // NaN is silence
  const double hi = scale - 1.0;
  const double lo = -scale;
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return static_cast<std::int32_t>(std::nearbyint(v));
}

template <typename Decode>
void decodeWith(const std::uint8_t* p, std::size_t first, std::size_t frames, int width,
                std::vector<std::vector<float>>& out, Decode decode) {
  const std::size_t channels = out.size();
  if (channels == 2) {  // the common case without the inner loop
    float* l = out[0].data() + first;
    float* r = out[1].data() + first;
    for (std::size_t i = 0; i < frames; ++i, p += 2 * width) {
      l[i] = decode(p);
      r[i] = decode(p + width);
    }
    return;
  }
  for (std::size_t i = first; i < first + frames; ++i)
    for (std::size_t c = 0; c < channels; ++c, p += width) out[c][i] = decode(p);
}

void decodeSamples(const std::uint8_t* p, std::size_t first, std::size_t frames, Encoding e,
                   std::vector<std::vector<float>>& out) {
  // Integers scale by a power of two: exact in float for 8, 16 and 24 bits.
  switch (e) {
    case Encoding::pcm8:
      decodeWith(p, first, frames, 1, out, [](const std::uint8_t* q) { return static_cast<float>(q[0] - 128) * (1.0f / 128.0f); });
      break;
    case Encoding::pcm16:
      decodeWith(p, first, frames, 2, out, [](const std::uint8_t* q) {
        return static_cast<float>(static_cast<std::int16_t>(le16(q))) * (1.0f / 32768.0f);
      });
      break;
    case Encoding::pcm24:
      decodeWith(p, first, frames, 3, out, [](const std::uint8_t* q) {
        const std::int32_t s = static_cast<std::int32_t>((std::uint32_t{q[0]} << 8) | (std::uint32_t{q[1]} << 16) |
                                                         (std::uint32_t{q[2]} << 24)) >> 8;
        return static_cast<float>(s) * (1.0f / 8388608.0f);
      });
      break;
    case Encoding::pcm32:
      decodeWith(p, first, frames, 4, out, [](const std::uint8_t* q) {
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(q))) * (1.0 / 2147483648.0));
      });
      break;
    case Encoding::float32:
      decodeWith(p, first, frames, 4, out, [](const std::uint8_t* q) {
        const std::uint32_t w = le32(q);
        float v;
        std::memcpy(&v, &w, 4);
        return v;
      });
      break;
    default:
      decodeWith(p, first, frames, 8, out, [](const std::uint8_t* q) {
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
  constexpr double scale = static_cast<double>(1 << (kBits - 1));
  double v = static_cast<double>(x) * scale;  // exact
  if (!(v == v)) v = 0.0;
  if (v > scale - 1.0) v = scale - 1.0;
  if (v < -scale) v = -scale;
  // Adding and taking away 1.5 x 2^52 rounds to the nearest integer, ties to even, in
  // double arithmetic on every platform (SSE2 doubles on both builds, no fast maths, so
  // the compiler may not fold the two steps), without a library call.
  constexpr double kRound = 6755399441055744.0;
  const double rounded = (v + kRound) - kRound;
  return static_cast<std::int32_t>(rounded);
}

template <int kWidth, typename Encode>
void encodeWith(std::uint8_t* p, const std::vector<std::vector<float>>& in, std::size_t first, std::size_t count,
                Encode encode) {
  const std::size_t channels = in.size();
  for (std::size_t i = first; i < first + count; ++i) {
    for (std::size_t c = 0; c < channels; ++c) {
      const std::uint32_t s = encode(in[c][i]);
      for (int b = 0; b < kWidth; ++b) *p++ = static_cast<std::uint8_t>(s >> (8 * b));
    }
  }
}

}  // namespace

AudioError readWav(const std::string& path, AudioData& audio, Encoding& encoding, std::string& error) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = "cannot open " + path;
    return AudioError::missing;
  }
  std::uint8_t riff[12];
  if (std::fread(riff, 1, 12, f.get()) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = path + " is not a RIFF WAVE file";
    return AudioError::unsupported;
  }
  int channels = 0, bits = 0, tag = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  for (;;) {
    std::uint8_t head[8];
    if (std::fread(head, 1, 8, f.get()) != 8) {
      error = path + " has no data chunk";
      return AudioError::unreadable;
    }
    const std::uint32_t size = le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16 || size > 4096) {
        error = path + " has a damaged format chunk";
        return AudioError::unreadable;
      }
      std::vector<std::uint8_t> fmt(size + (size & 1));
      if (std::fread(fmt.data(), 1, fmt.size(), f.get()) != fmt.size()) {
        error = path + " is cut short";
        return AudioError::unreadable;
      }
      tag = le16(&fmt[0]);
      channels = le16(&fmt[2]);
      rate = le32(&fmt[4]);
      bits = le16(&fmt[14]);
      if (tag == 0xFFFE && size >= 26) tag = le16(&fmt[24]);  // the sub-format's first word
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) {
        error = path + " has its data before its format";
        return AudioError::unreadable;
      }
      if (tag == 1 && bits == 8) encoding = Encoding::pcm8;
      else if (tag == 1 && bits == 16) encoding = Encoding::pcm16;
      else if (tag == 1 && bits == 24) encoding = Encoding::pcm24;
      else if (tag == 1 && bits == 32) encoding = Encoding::pcm32;
      else if (tag == 3 && bits == 32) encoding = Encoding::float32;
      else if (tag == 3 && bits == 64) encoding = Encoding::float64;
      else {
        error = path + ": WAV encoding " + std::to_string(tag) + " with " + std::to_string(bits) +
                " bits is not supported";
        return AudioError::unsupported;
      }
      if (channels < 1 || rate < 1) {
        error = path + " declares " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return AudioError::unsupported;
      }
      const int width = bytesPerSample(encoding);
      const std::size_t frameBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
      std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size ? size : 1]);  // not cleared: read over
      const std::size_t got = std::fread(data.get(), 1, size, f.get());
      // A data chunk cut short (or sized 0xFFFFFFFF by a streaming writer) gives what is there.
      const std::size_t frames = got / frameBytes;
      audio.sampleRate = rate;
      audio.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
      // Long files are decoded in parallel, in ranges of frames.
      const std::size_t parts = frames >= (1u << 18) ? 4 : 1;
      std::vector<std::thread> workers;
      for (std::size_t k = 0; k < parts; ++k) {
        const std::size_t first = frames * k / parts, last = frames * (k + 1) / parts;
        auto job = [&, first, last] { decodeSamples(data.get() + first * frameBytes, first, last - first, encoding, audio.channels); };
        if (k + 1 == parts) job(); else workers.emplace_back(job);
      }
      for (std::thread& t : workers) t.join();
      return AudioError::none;
    } else {
      if (std::fseek(f.get(), static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
        error = path + " is cut short";
        return AudioError::unreadable;
      }
    }
  }
}

AudioError writeWav(const std::string& path, const AudioData& audio, Encoding encoding, std::string& error) {
  const int width = bytesPerSample(encoding);
  if (width == 0 || encoding == Encoding::float64) {
    error = std::string("WAV output does not take ") + encodingName(encoding);
    return AudioError::unsupported;
  }
  const int channels = static_cast<int>(audio.channels.size());
  const std::uint64_t frames = static_cast<std::uint64_t>(audio.frames());
  const std::uint64_t dataBytes = frames * static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(width);
  if (dataBytes > 0xFFFFFFFFull - 64) {
    error = "the result is too long for a WAV file (4 GB)";
    return AudioError::unsupported;
  }
  const bool isFloat = encoding == Encoding::float32;
  std::vector<std::uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, static_cast<std::uint32_t>(36 + dataBytes + (dataBytes & 1)));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, isFloat ? 3 : 1);
  put16(out, static_cast<std::uint32_t>(channels));
  const std::uint32_t rate = static_cast<std::uint32_t>(std::lround(audio.sampleRate));
  put32(out, rate);
  put32(out, rate * static_cast<std::uint32_t>(channels * width));
  put16(out, static_cast<std::uint32_t>(channels * width));
  put16(out, static_cast<std::uint32_t>(width * 8));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, static_cast<std::uint32_t>(dataBytes));
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = "cannot write " + path;
    return AudioError::unwritable;
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
  // The samples in pieces of 65536 frames; long files are converted by four threads at a
  // time, each into its own reused buffer, and written in order.
  constexpr std::size_t kPiece = 65536;
  const std::size_t total = static_cast<std::size_t>(frames);
  const std::size_t lanes = total >= 4 * kPiece ? 4 : 1;
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(width);
  std::vector<std::vector<std::uint8_t>> pieces(lanes, std::vector<std::uint8_t>(kPiece * frameBytes));
  auto encodePiece = [&](std::uint8_t* p, std::size_t first, std::size_t n) {
    switch (encoding) {
      case Encoding::pcm8:
        encodeWith<1>(p, audio.channels, first, n, [](float x) { return static_cast<std::uint32_t>(toIntFast<8>(x) + 128); });
        break;
      case Encoding::pcm16:
        encodeWith<2>(p, audio.channels, first, n, [](float x) { return static_cast<std::uint32_t>(toIntFast<16>(x)); });
        break;
      case Encoding::pcm24:
        encodeWith<3>(p, audio.channels, first, n, [](float x) { return static_cast<std::uint32_t>(toIntFast<24>(x)); });
        break;
      case Encoding::pcm32:
        encodeWith<4>(p, audio.channels, first, n, [](float x) { return static_cast<std::uint32_t>(toInt(x, 32)); });
        break;
      default:
        encodeWith<4>(p, audio.channels, first, n, [](float x) {
          std::uint32_t w;
          std::memcpy(&w, &x, 4);
          return w;
        });
    }
  };
  for (std::size_t round = 0; ok && round < total; round += lanes * kPiece) {
    std::vector<std::thread> workers;
    std::size_t count[4] = {};
    for (std::size_t k = 0; k < lanes; ++k) {
      const std::size_t first = round + k * kPiece;
      count[k] = first < total ? std::min(kPiece, total - first) : 0;
      if (count[k] == 0) continue;
      auto job = [&, k, first] { encodePiece(pieces[k].data(), first, count[k]); };
      if (k == 0) continue;
      workers.emplace_back(job);
    }
    if (count[0]) encodePiece(pieces[0].data(), round, count[0]);
    for (std::thread& t : workers) t.join();
    for (std::size_t k = 0; ok && k < lanes; ++k)
      if (count[k]) ok = std::fwrite(pieces[k].data(), 1, count[k] * frameBytes, f.get()) == count[k] * frameBytes;
  }
  if (ok && (dataBytes & 1)) ok = std::fputc(0, f.get()) != EOF;
  const bool closed = std::fclose(f.release()) == 0;
  if (!ok || !closed) {
    error = "cannot write " + path + " (disk full?)";
    return AudioError::unwritable;
  }
  return AudioError::none;
}

}  // namespace render
