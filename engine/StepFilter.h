// The resonant filter in front of the gate: slews its cutoff and resonance amounts, picks
// the family and type from the Filter parameter, and filters one sample at a time, in one
// channel or in two side by side.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/FilterCoefficients.h"
#include "engine/FilterType.h"
#include "engine/FloatBits.h"
#include "engine/Lanes.h"
#include "engine/Slew.h"

namespace gw {

// A family's coefficients with the levels they were made from, made again only when a level
// changes (or every time with kRecomputeAlways): both give the same bits. NaN never compares
// equal, so the first request computes them.
template <typename Coefficients, Coefficients (*kMake)(float, float)>
class CoefficientCache {
 public:
  template <bool kRecomputeAlways>
  const Coefficients& get(float cutoffLevel, float rezLevel) {
    // Mostly the levels have settled: the rare recomputation stays off the loop's main path.
    if (kRecomputeAlways || __builtin_expect(cutoffLevel != cutoff_ || rezLevel != rez_, 0)) {
      cutoff_ = cutoffLevel;
      rez_ = rezLevel;
      coefficients_ = kMake(cutoffLevel, rezLevel);
    }
    return coefficients_;
  }

 private:
  float cutoff_ = std::numeric_limits<float>::quiet_NaN();
  float rez_ = std::numeric_limits<float>::quiet_NaN();
  Coefficients coefficients_{};
};

// The memories of the two families, one value per channel: V is a float for a channel of
// its own, or the lanes of a sample loop over several channels (engine/Lanes.h).
template <typename V>
struct TwoPoleState {
  V x1{}, x2{};  // input one and two samples back
  V y1{}, y2{};  // output one and two samples back
};

template <typename V>
struct LadderState {
  V prevInput{};  // feedback-corrected input of the previous sample
  V stage1{}, stage2{}, stage3{};
  V stage4{};  // after the soft clipper
};

template <typename V>
struct FilterState {
  TwoPoleState<V> twoPole;
  LadderState<V> ladder;
};

// What one channel's signal leaves in the filter.
using TwoPoleMemory = TwoPoleState<float>;
using LadderMemory = LadderState<float>;
using FilterMemory = FilterState<float>;

constexpr int kMaxChannels = 2;

// What the channels of a filter share, since it depends only on the targets: the slewed
// cutoff and resonance levels and the coefficients made from them. It runs a family's
// recursion on one channel's memory, or on the lanes of several.
class FilterControl {
 public:
  // One sample of type kType of every channel in `x`, on the memories in `memory`. Targets
  // in 0..1; `smoothStep` is the largest change of a level per sample. kRecomputeAlways
  // computes the coefficients every sample instead of only after a level changed; both
  // give the same bits (the benchmark compares their cost).
  template <FilterType kType, bool kRecomputeAlways, typename V>
  V process(V x, FilterState<V>& memory, float cutoffTarget, float rezTarget, float smoothStep) {
    cutoffLevel_ = slewTowards(cutoffLevel_, cutoffTarget, smoothStep);
    rezLevel_ = slewTowards(rezLevel_, rezTarget, smoothStep);
    if (familyOf(kType) == kTwoPoleFamily) {
      return runTwoPole<kType>(twoPole_.get<kRecomputeAlways>(cutoffLevel_, rezLevel_),
                               memory.twoPole, x);
    }
    return runLadder<kType>(ladder_.get<kRecomputeAlways>(cutoffLevel_, rezLevel_), memory.ladder,
                            x);
  }

  float cutoffLevel() const { return cutoffLevel_; }
  float rezLevel() const { return rezLevel_; }

 private:
  template <FilterType kType, typename V>
  static V runTwoPole(const TwoPoleCoefficients& c, TwoPoleState<V>& m, V x) {
    // c.a0 stands for a2 too
    const V y = flushDenormal(((c.a1 * m.x1 + c.a0 * m.x2) + c.a0 * x) - c.b1 * m.y1 - c.b2 * m.y2);
    const V out = kType == FilterType::kLowPass1 ? y : x - y;
    // A non-finite x reaches y through a0 > 0, so y and out tell whether the memory and
    // the output are finite.
    const auto finite = finiteLanes(y, out);
    if (__builtin_expect(allLanes(finite), 1)) {
      m.x2 = m.x1;
      m.x1 = x;
      m.y2 = m.y1;
      m.y1 = y;
      return out;
    }
    m.x2 = keepWhere(finite, m.x1);  // recovery, see below
    m.x1 = keepWhere(finite, x);
    m.y2 = keepWhere(finite, m.y1);
    m.y1 = keepWhere(finite, y);
    return keepWhere(finite, out);
  }

  template <FilterType kType, typename V>
  static V runLadder(const LadderCoefficients& c, LadderState<V>& m, V x) {
    const V u = x - c.r * m.stage4;  // inverted feedback of the clipped fourth stage
    const V s1 = flushDenormal((m.prevInput + u) * c.p - c.k * m.stage1);
    const V s2 = flushDenormal((m.stage1 + s1) * c.p - c.k * m.stage2);
    const V s3 = flushDenormal((m.stage2 + s2) * c.p - c.k * m.stage3);
    const V s4 = flushDenormal((s3 + m.stage3) * c.p - c.k * m.stage4);
    const V s4c = flushDenormal(s4 - s4 * s4 * s4 * 0.166667f);  // soft clipper
    const V out = kType == FilterType::kLowPass2    ? s4c
                  : kType == FilterType::kHighPass2 ? u - s4c
                                                    : 3.0f * (s3 - s4c);
    // Every stage passes a non-finite value on through p > 0, and the clipper turns an
    // infinite s4 into NaN, so s4c and out tell whether the memory and output are finite.
    const auto finite = finiteLanes(s4c, out);
    if (__builtin_expect(allLanes(finite), 1)) {
      m.stage1 = s1;
      m.stage2 = s2;
      m.stage3 = s3;
      m.stage4 = s4c;
      m.prevInput = u;
      return out;
    }
    m.stage1 = keepWhere(finite, s1);  // recovery, see below
    m.stage2 = keepWhere(finite, s2);
    m.stage3 = keepWhere(finite, s3);
    m.stage4 = keepWhere(finite, s4c);
    m.prevInput = keepWhere(finite, u);
    return keepWhere(finite, out);
  }
  // Recovery: a memory or output that is no longer finite (a NaN or infinite input, or a
  // recursion that overflowed) would stay in the recursion for good. That channel starts
  // again from cleared memories, as after a family switch (the memories of the family not
  // in use are clear already), and its filter output for this sample is 0; the other
  // channels go on with theirs.

  float cutoffLevel_ = 0.0f;
  float rezLevel_ = 0.0f;
  CoefficientCache<TwoPoleCoefficients, &makeTwoPoleCoefficients> twoPole_;
  CoefficientCache<LadderCoefficients, &makeLadderCoefficients> ladder_;
};

// The filter of up to kMaxChannels channels: the shared FilterControl, the family in use,
// and each channel's memory, so that a channel whose memory is no longer finite recovers
// alone.
class StepFilter {
 public:
  // Clears the memories of both families in every channel; levels, family and
  // coefficients stay.
  void resetState() {
    for (FilterMemory& m : memory_) m = FilterMemory{};
  }

  // Makes `type`'s family the one in use; a change of family clears the memories, so the
  // family not in use always has cleared memories. Call it before the first sample of a
  // run of samples of one type.
  void selectFamily(FilterType type) {
    const FilterFamily family = familyOf(type);
    if (family != filterFamily_) {
      filterFamily_ = family;
      resetState();
    }
  }

  // A sample loop uses the control in place and works on a copy of the memories of channels
  // 0..kChannels-1 side by side, kept in registers, which it puts back after the loop.
  FilterControl& control() { return control_; }
  template <int kChannels>
  FilterState<LanesFor<kChannels>> lanes() const;
  template <int kChannels>
  void setLanes(const FilterState<LanesFor<kChannels>>& lanes);

  // One sample of channel 0, of type kType, whose family selectFamily has made current.
  template <FilterType kType, bool kRecomputeAlways = false>
  float process(float x, float cutoffTarget, float rezTarget, float smoothStep) {
    return control_.process<kType, kRecomputeAlways>(x, memory_[0], cutoffTarget, rezTarget,
                                                     smoothStep);
  }

  // The same for a type known only at run time.
  float process(float x, float cutoffTarget, float rezTarget, float filter, float smoothStep);

  float cutoffLevel() const { return control_.cutoffLevel(); }
  float rezLevel() const { return control_.rezLevel(); }
  FilterFamily filterFamily() const { return filterFamily_; }
  const TwoPoleMemory& twoPoleMemory(int channel = 0) const { return memory_[channel].twoPole; }
  const LadderMemory& ladderMemory(int channel = 0) const { return memory_[channel].ladder; }

 private:
  FilterControl control_;
  FilterFamily filterFamily_ = kNoFamily;
  FilterMemory memory_[kMaxChannels];
};

template <>
inline FilterState<float> StepFilter::lanes<1>() const {
  return memory_[0];
}

template <>
inline void StepFilter::setLanes<1>(const FilterState<float>& lanes) {
  memory_[0] = lanes;
}

template <>
inline FilterState<FloatPair> StepFilter::lanes<2>() const {
  const FilterMemory& a = memory_[0];
  const FilterMemory& b = memory_[1];
  FilterState<FloatPair> s;
  s.twoPole = {FloatPair(a.twoPole.x1, b.twoPole.x1), FloatPair(a.twoPole.x2, b.twoPole.x2),
               FloatPair(a.twoPole.y1, b.twoPole.y1), FloatPair(a.twoPole.y2, b.twoPole.y2)};
  s.ladder = {
      FloatPair(a.ladder.prevInput, b.ladder.prevInput),
      FloatPair(a.ladder.stage1, b.ladder.stage1), FloatPair(a.ladder.stage2, b.ladder.stage2),
      FloatPair(a.ladder.stage3, b.ladder.stage3), FloatPair(a.ladder.stage4, b.ladder.stage4)};
  return s;
}

template <>
inline void StepFilter::setLanes<2>(const FilterState<FloatPair>& lanes) {
  for (int c = 0; c < 2; ++c) {
    FilterMemory& m = memory_[c];
    m.twoPole = {lanes.twoPole.x1.lane(c), lanes.twoPole.x2.lane(c), lanes.twoPole.y1.lane(c),
                 lanes.twoPole.y2.lane(c)};
    m.ladder = {lanes.ladder.prevInput.lane(c), lanes.ladder.stage1.lane(c),
                lanes.ladder.stage2.lane(c), lanes.ladder.stage3.lane(c),
                lanes.ladder.stage4.lane(c)};
  }
}

}  // namespace gw
