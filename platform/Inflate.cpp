#include "platform/Inflate.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Bits are read least significant first, as DEFLATE packs them.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // False once the input is used up; the value is then 0.
  bool bits(int count, std::uint32_t& value) {
    while (held_ < count) {
      if (position_ >= size_) return false;
      buffer_ |= static_cast<std::uint32_t>(data_[position_++]) << held_;
      held_ += 8;
    }
    value = buffer_ & ((count == 32) ? 0xffffffffu : ((1u << count) - 1u));
    buffer_ = count == 32 ? 0 : buffer_ >> count;
    held_ -= count;
    return true;
  }
  // Makes at least `count` bits ready where the input still has them.
  void fill(int count) {
    while (held_ < count && position_ < size_) {
      buffer_ |= static_cast<std::uint32_t>(data_[position_++]) << held_;
      held_ += 8;
    }
  }
  // The next `count` bits without taking them (zeros past the input's end), and how many of
  // them are real.
  std::uint32_t peek(int count) const { return buffer_ & ((1u << count) - 1u); }
  int held() const { return held_; }
  void consume(int count) {
    buffer_ >>= count;
    held_ -= count;
  }
  // Drops the rest of the byte being read; bytes read ahead go back to the input.
  void alignToByte() {
    position_ -= static_cast<std::size_t>(held_ / 8);
    buffer_ = 0;
    held_ = 0;
  }
  // The first byte none of whose bits were taken (bytes read ahead are given back).
  std::size_t position() const { return position_ - static_cast<std::size_t>(held_ / 8); }
  void skip(std::size_t n) { position_ += n; }
  std::size_t remaining() const { return size_ - position_; }
  const std::uint8_t* at() const { return data_ + position_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

constexpr int kMaxCodeLength = 15;
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes have each length, and the symbols in code order;
// and, for the codes of up to kFastBits bits, a table indexed by the next bits of the stream
// that gives symbol and length at once (most symbols of the artwork are that short).
struct Huffman {
  std::array<std::uint16_t, kMaxCodeLength + 1> counts{};
  std::array<std::uint16_t, 320> symbols{};
  std::array<std::uint16_t, 1u << kFastBits> fast{};  // length << 9 | symbol; 0: not here

  // False for a set of lengths that oversubscribes the code space. An incomplete code is
  // allowed (a single distance code is), and a code that is never completed fails to decode.
  bool build(const std::uint8_t* lengths, int n) {
    counts.fill(0);
    for (int i = 0; i < n; ++i) ++counts[lengths[i]];
    counts[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      left = left * 2 - counts[len];
      if (left < 0) return false;
    }
    std::array<std::uint16_t, kMaxCodeLength + 2> offsets{};
    for (int len = 1; len <= kMaxCodeLength; ++len) offsets[len + 1] = offsets[len] + counts[len];
    for (int i = 0; i < n; ++i)
      if (lengths[i] != 0) symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
    // The codes in canonical order, each written into the table under its bits as they come
    // off the stream (first bit lowest), for every value of the bits after it.
    fast.fill(0);
    int code = 0, index = 0;
    for (int len = 1; len <= kFastBits; ++len) {
      for (int k = 0; k < counts[len]; ++k, ++code, ++index) {
        int reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
        for (int rest = 0; rest < (1 << (kFastBits - len)); ++rest)
          fast[static_cast<std::size_t>(reversed | rest << len)] =
              static_cast<std::uint16_t>(len << 9 | symbols[static_cast<std::size_t>(index)]);
      }
      code <<= 1;
    }
    return true;
  }

  // The next symbol, or -1 for input that is cut or no code.
  int decode(BitReader& in) const {
    in.fill(kFastBits);
    const std::uint16_t entry = fast[in.peek(kFastBits)];
    if (entry != 0 && (entry >> 9) <= in.held()) {
      in.consume(entry >> 9);
      return entry & 0x1ff;
    }
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      std::uint32_t bit;
      if (!in.bits(1, bit)) return -1;
      code |= static_cast<int>(bit);
      const int count = counts[len];
      if (code - first < count) return symbols[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }
};

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Writes into `out`, sized to the expected length beforehand; `written()` bytes are real.
class Inflater {
 public:
  Inflater(BitReader& in, std::vector<std::uint8_t>& out, std::size_t limit)
      : in_(in), out_(out), limit_(limit) {}
  std::size_t written() const { return written_; }

  bool run() {
    for (;;) {
      std::uint32_t last, type;
      if (!in_.bits(1, last) || !in_.bits(2, type)) return false;
      bool ok = false;
      if (type == 0) ok = stored();
      if (type == 1) ok = fixed();
      if (type == 2) ok = dynamic();
      if (!ok) return false;
      if (last) return true;
    }
  }

 private:
  bool stored() {
    in_.alignToByte();
    if (in_.remaining() < 4) return false;
    const std::uint8_t* p = in_.at();
    const unsigned length = p[0] | p[1] << 8, complement = p[2] | p[3] << 8;
    if ((length ^ 0xffffu) != complement) return false;
    in_.skip(4);
    if (in_.remaining() < length || written_ + length > limit_) return false;
    std::copy(in_.at(), in_.at() + length, out_.begin() + static_cast<std::ptrdiff_t>(written_));
    written_ += length;
    in_.skip(length);
    return true;
  }

  bool fixed() {
    std::uint8_t lengths[288 + 30];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
    return literals_.build(lengths, 288) && distances_.build(lengths + 288, 30) && codes();
  }

  bool dynamic() {
    std::uint32_t nlen, ndist, ncode;
    if (!in_.bits(5, nlen) || !in_.bits(5, ndist) || !in_.bits(4, ncode)) return false;
    nlen += 257;
    ndist += 1;
    ncode += 4;
    if (nlen > 286 || ndist > 30) return false;
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint8_t lengths[320] = {};
    for (std::uint32_t i = 0; i < ncode; ++i) {
      std::uint32_t v;
      if (!in_.bits(3, v)) return false;
      lengths[kOrder[i]] = static_cast<std::uint8_t>(v);
    }
    Huffman codeLengths;
    if (!codeLengths.build(lengths, 19)) return false;
    std::uint32_t index = 0;
    while (index < nlen + ndist) {
      const int symbol = codeLengths.decode(in_);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[index++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t repeated = 0;
      std::uint32_t times;
      if (symbol == 16) {
        if (index == 0 || !in_.bits(2, times)) return false;
        repeated = lengths[index - 1];
        times += 3;
      } else if (symbol == 17) {
        if (!in_.bits(3, times)) return false;
        times += 3;
      } else {
        if (!in_.bits(7, times)) return false;
        times += 11;
      }
      if (index + times > nlen + ndist) return false;
      while (times-- > 0) lengths[index++] = repeated;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    return literals_.build(lengths, static_cast<int>(nlen)) &&
           distances_.build(lengths + nlen, static_cast<int>(ndist)) && codes();
  }

  bool codes() {
    std::uint8_t* out = out_.data();
    for (;;) {
      const int symbol = literals_.decode(in_);
      if (symbol < 0) return false;
      if (symbol < 256) {
        if (written_ >= limit_) return false;
        out[written_++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == 256) return true;
      const int l = symbol - 257;
      if (l >= 29) return false;
      std::uint32_t extra;
      if (!in_.bits(kLengthExtra[l], extra)) return false;
      const std::size_t length = kLengthBase[l] + extra;
      const int d = distances_.decode(in_);
      if (d < 0 || d >= 30) return false;
      if (!in_.bits(kDistanceExtra[d], extra)) return false;
      const std::size_t distance = kDistanceBase[d] + extra;
      if (distance > written_ || written_ + length > limit_) return false;
      // Byte by byte: a match may overlap the bytes it writes (a run).
      const std::uint8_t* from = out + written_ - distance;
      std::uint8_t* to = out + written_;
      for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
      written_ += length;
    }
  }

  BitReader& in_;
  std::vector<std::uint8_t>& out_;
  std::size_t limit_;
  Huffman literals_, distances_;
  std::size_t written_ = 0;
};

// The sums are reduced every 5552 bytes, the most that cannot overflow 32 bits.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t end = std::min(data.size(), at + 5552);
    for (; at < end; ++at) {
      a += data[at];
      b += a;
    }
    a %= 65521u;
    b %= 65521u;
  }
  return b << 16 | a;
}

}  // namespace

bool inflateZlib(const std::uint8_t* data, std::size_t size, std::size_t expectedSize,
                 std::vector<std::uint8_t>& out) {
  out.clear();
  if (data == nullptr || size < 6) return false;
  const unsigned cmf = data[0], flg = data[1];
  // Deflate with a window of at most 32 KiB, no preset dictionary, a valid header check.
  if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0)
    return false;
  // DEFLATE makes at most 258 bytes of 2 bits (a length and a distance code), so an output
  // more than 1032 times its input cannot be: refused before any memory is taken for it.
  if (expectedSize / 1032 > size) return false;
  out.assign(expectedSize, 0);
  BitReader in(data + 2, size - 2);
  Inflater inflater(in, out, expectedSize);
  if (!inflater.run() || inflater.written() != expectedSize) return false;
  const std::size_t end = 2 + in.position();
  if (size - end < 4) return false;
  const std::uint32_t stored = static_cast<std::uint32_t>(data[end]) << 24 |
                               static_cast<std::uint32_t>(data[end + 1]) << 16 |
                               static_cast<std::uint32_t>(data[end + 2]) << 8 | data[end + 3];
  return stored == adler32(out);
}

}  // namespace platform
