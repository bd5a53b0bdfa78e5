// The channels of a sample loop side by side: a float for one channel, two lanes of an SSE
// register for two. Every operation on a pair is, in each lane, the single-precision IEEE
// operation that the one-channel loop does on its float, so both give the same bits (the
// build forbids fused multiply-adds, and the processor's flush modes are never changed).
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include <emmintrin.h>

#include "engine/FloatBits.h"

namespace gw {

// Two floats in lanes 0 and 1 of an SSE register. Lanes 2 and 3 carry finite values that
// nothing reads.
class FloatPair {
 public:
  FloatPair() : v_(_mm_setzero_ps()) {}
  explicit FloatPair(float both) : v_(_mm_set1_ps(both)) {}
  FloatPair(float first, float second)
      : v_(_mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second))) {}
  explicit FloatPair(__m128 v) : v_(v) {}

  float lane(int index) const {
    return index == 0 ? _mm_cvtss_f32(v_) : _mm_cvtss_f32(_mm_shuffle_ps(v_, v_, 0x55));
  }
  __m128 raw() const { return v_; }

  friend FloatPair operator+(FloatPair a, FloatPair b) { return FloatPair(_mm_add_ps(a.v_, b.v_)); }
  friend FloatPair operator-(FloatPair a, FloatPair b) { return FloatPair(_mm_sub_ps(a.v_, b.v_)); }
  friend FloatPair operator*(FloatPair a, FloatPair b) { return FloatPair(_mm_mul_ps(a.v_, b.v_)); }
  friend FloatPair operator+(float a, FloatPair b) { return FloatPair(a) + b; }
  friend FloatPair operator-(float a, FloatPair b) { return FloatPair(a) - b; }
  friend FloatPair operator*(float a, FloatPair b) { return FloatPair(a) * b; }
  friend FloatPair operator*(FloatPair a, float b) { return a * FloatPair(b); }

 private:
  __m128 v_;
};

// The value type of a loop over kChannels channels (1 or 2).
template <int kChannels>
using LanesFor = std::conditional_t<kChannels == 1, float, FloatPair>;

// Lane by lane what flushDenormal does to a float: a value whose exponent bits are all zero
// becomes +0, every other value passes unchanged.
inline FloatPair flushDenormal(FloatPair value) {
  const __m128i bits = _mm_castps_si128(value.raw());
  const __m128i exponentMask = _mm_set1_epi32(static_cast<int>(kFloatExponentMask));
  const __m128i exponent = _mm_and_si128(bits, exponentMask);
  const __m128 isZeroOrSubnormal = _mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
  // Mostly nothing is flushed: a predicted branch keeps the test out of the recursion's
  // chain of dependent operations, as it is for a float.
  if (__builtin_expect((_mm_movemask_ps(isZeroOrSubnormal) & 3) == 0, 1)) return value;
  return FloatPair(_mm_andnot_ps(isZeroOrSubnormal, value.raw()));
}

// Which lanes hold finite values in both `a` and `b`: a bool for a float, a lane mask for a
// pair. allLanes tells whether every channel's lane is set; keepWhere keeps a value in the
// set lanes and gives +0 in the others.
inline bool finiteLanes(float a, float b) { return bothFinite(a, b); }
inline bool allLanes(bool finite) { return finite; }
inline float keepWhere(bool keep, float value) { return keep ? value : 0.0f; }

struct PairMask {
  __m128 bits;
};

inline PairMask finiteLanes(FloatPair a, FloatPair b) {
  const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
  // |v| <= largest is false for infinities and NaN, as isFinite is.
  const __m128 finiteA = _mm_cmple_ps(_mm_and_ps(a.raw(), magnitudeMask), largest);
  const __m128 finiteB = _mm_cmple_ps(_mm_and_ps(b.raw(), magnitudeMask), largest);
  return {_mm_and_ps(finiteA, finiteB)};
}
inline bool allLanes(PairMask mask) { return (_mm_movemask_ps(mask.bits) & 3) == 3; }
inline FloatPair keepWhere(PairMask keep, FloatPair value) {
  return FloatPair(_mm_and_ps(keep.bits, value.raw()));
}

// `value > 1 ? 1 : value`, then `value < -1 ? -1 : value`: NaN and -0 pass unchanged.
// minss/minps and maxss/maxps answer their second operand when the comparison fails, as the
// selects do; written as those instructions, since the compiler turned the selects into
// branches that loud material mispredicts.
inline float limitToPlusMinusOne(float value) {
  const __m128 atMostOne = _mm_min_ss(_mm_set_ss(1.0f), _mm_set_ss(value));
  return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(-1.0f), atMostOne));
}
inline FloatPair limitToPlusMinusOne(FloatPair value) {
  const __m128 atMostOne = _mm_min_ps(_mm_set1_ps(1.0f), value.raw());
  return FloatPair(_mm_max_ps(_mm_set1_ps(-1.0f), atMostOne));
}

// Sample `i` of every channel's buffer, and back.
inline float loadLanes(const float* const* buffers, std::int32_t i, float*) {
  return buffers[0][i];
}
inline FloatPair loadLanes(const float* const* buffers, std::int32_t i, FloatPair*) {
  return FloatPair(buffers[0][i], buffers[1][i]);
}
template <typename V>
V loadLanes(const float* const* buffers, std::int32_t i) {
  return loadLanes(buffers, i, static_cast<V*>(nullptr));
}
inline void storeLanes(float* const* buffers, std::int32_t i, float value) {
  buffers[0][i] = value;
}
inline void storeLanes(float* const* buffers, std::int32_t i, FloatPair value) {
  buffers[0][i] = value.lane(0);
  buffers[1][i] = value.lane(1);
}

}  // namespace gw
