// A seeded random source whose sequence is the same on every compiler and platform (the
// standard distributions are not), so a seed printed on one build replays on the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hostile {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // SplitMix64.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // 0 .. n - 1; n > 0.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
  // lo .. hi, both included.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float unitFloat() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
  // Any 32-bit pattern read as a float: NaNs, infinities and subnormals included.
  float anyFloat() {
    const std::uint32_t bits = static_cast<std::uint32_t>(next());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  bool chance(double p) { return unit() < p; }

  template <class T, std::size_t N>
  const T& pick(const T (&table)[N]) {
    return table[below(static_cast<std::uint32_t>(N))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace hostile
